/*
 * Turns a QR request or a text request into a 1-bit picture and writes it to the output path, with
 * the file format chosen from the output's name. Each job refuses through its result at the first
 * failed step, and checks for a stop only after the picture exists and before anything is written.
 */
#include "jobs/WordsJob.h"

#include "jobs/Modules.h"
#include "jobs/ShareFormat.h"

namespace lumisplit::jobs {

QrSecretResult RunQrSecret(const QrSecretRequest& request, const Progress& progress) {
    QrSecretResult result;
    const Result<CBmpImage> picture = MakeQrPicture(request.qr);
    if (result.Refused(picture))
        return result;
    if (progress.StopAsked()) {
        result.cancelled = true;
        return result;
    }
    if (result.Refused(WritePicture(*picture, request.output, FormatOfName(request.output))))
        return result;
    // Set only after the write succeeded, so a refused or cancelled job keeps side at 0.
    result.side = picture->Width();
    return result;
}

Result<TextPicture> DrawTextSecret(const TextRequest& request) {
    // Checks that need no font run first, so a refused request never loads the text module.
    if (std::optional<Fault> refusal = TextRequestRefusal(request))
        return std::move(*refusal);
    const Result<const TextFunctions*> module = TextModule();
    if (!module)
        return module.fault();
    return (*module)->drawText(request);
}

TextSecretResult RunTextSecret(const TextSecretRequest& request, const Progress& progress) {
    TextSecretResult result;
    // A PNG needs the formats module: missing, it refuses before any drawing.
    if (result.Refused(FormatReady(FormatOfName(request.output))))
        return result;
    // Pango cannot be stopped midway: a stop is heeded once the text is drawn.
    const Result<TextPicture> picture = DrawTextSecret(request.text);
    if (result.Refused(picture))
        return result;
    if (progress.StopAsked()) {
        result.cancelled = true;
        return result;
    }
    if (result.Refused(WritePicture(picture->image, request.output, FormatOfName(request.output))))
        return result;
    // The size and font family are filled in only once the file is written.
    result.width = picture->image.Width();
    result.height = picture->image.Height();
    result.family = picture->family;
    return result;
}

} // namespace lumisplit::jobs
