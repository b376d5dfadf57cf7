#include "jobs/WordsJob.h"

#include "jobs/ShareFormat.h"

namespace lumisplit::jobs {

QrSecretResult RunQrSecret(const QrSecretRequest& request) {
    QrSecretResult result;
    const Result<CBmpImage> picture = MakeQrPicture(request.qr);
    if (result.Refused(picture))
        return result;
    if (result.Refused(WritePicture(*picture, request.output, FormatOfName(request.output))))
        return result;
    result.side = picture->Width();
    return result;
}

} // namespace lumisplit::jobs
