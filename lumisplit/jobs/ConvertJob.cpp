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
    const std::optional<GreyImage> grey = ReadGreyPicture(request.picture);
    if (!grey)
        return result;
    if (request.choose) {
        const std::optional<BwOptions> chosen = request.choose(*grey);
        if (!chosen) {
            result.cancelled = true;
            return result;
        }
        result.asked = *chosen;
    }
    std::optional<BwResult> converted = ConvertToBw(*grey, result.asked);
    if (!converted)
        return result;
    CBmpImage image = BmpOfBw(converted->image);
    if (!image.HasPixels() && !converted->image.black.empty())
        return result; // reported by the image
    if (!WritePicture(image, request.output, FormatOfName(request.output)))
        return result;
    result.width = image.Width();
    result.height = image.Height();
    converted->image = BwImage{};
    result.done = std::move(converted);
    return result;
}

} // namespace lumisplit::jobs
