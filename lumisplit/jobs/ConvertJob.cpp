#include "jobs/ConvertJob.h"

#include "base/Report.h"
#include "formats/BwPictures.h"
#include "formats/PictureFile.h"
#include "jobs/SameFile.h"
#include "jobs/ShareFormat.h"

namespace lumisplit::jobs {

ConvertResult RunConvert(const ConvertRequest& request) {
    ConvertResult result;
    FaultCapture capture(result);
    if (SameFile(request.picture, request.output)) {
        Report(Failure::kConvertOverwritesSource, {request.picture});
        return result;
    }
    const Result<GreyImage> grey = ReadGreyPicture(request.picture);
    if (!grey) {
        Resend(grey.fault());
        return result;
    }
    if (request.choose) {
        const std::optional<BwOptions> chosen = request.choose(*grey);
        if (!chosen) {
            result.cancelled = true;
            return result;
        }
        result.asked = *chosen;
    }
    Result<BwResult> converted = ConvertToBw(*grey, result.asked);
    if (!converted) {
        Resend(converted.fault());
        return result;
    }
    const Result<CBmpImage> image = BmpOfBw(converted->image);
    if (!image) {
        Resend(image.fault());
        return result;
    }
    if (!WritePicture(*image, request.output, FormatOfName(request.output)))
        return result;
    result.width = image->Width();
    result.height = image->Height();
    converted->image = BwImage{};
    result.done = std::move(*converted);
    return result;
}

} // namespace lumisplit::jobs
