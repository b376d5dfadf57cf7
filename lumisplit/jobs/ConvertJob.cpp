/*
 * Reads a picture as grey levels through the formats module and lets the request's choose callback
 * pick the black-and-white options. It then converts, turns the result into a BMP image and writes
 * it in the format the output's name implies.
 */
#include "jobs/ConvertJob.h"

#include "jobs/Modules.h"
#include "jobs/SameFile.h"
#include "jobs/ShareFormat.h"

namespace lumisplit::jobs {

ConvertResult RunConvert(const ConvertRequest& request) {
    ConvertResult result;
    // Refused before anything is read, so the source is never replaced.
    if (SameFile(request.picture, request.output)) {
        result.Take(MakeFault(Failure::kConvertOverwritesSource, {request.picture}));
        return result;
    }
    const Result<const FormatsFunctions*> formats = FormatsModule();
    if (result.Refused(formats))
        return result;
    const Result<GreyImage> grey = (*formats)->readGreyPicture(request.picture);
    if (result.Refused(grey))
        return result;
    // Without choose, result.asked keeps its default options. An empty answer from choose is a
    // cancel, not a failure.
    if (request.choose) {
        const std::optional<BwOptions> chosen = request.choose(*grey);
        if (!chosen) {
            result.cancelled = true;
            return result;
        }
        result.asked = *chosen;
    }
    Result<BwResult> converted = ConvertToBw(*grey, result.asked);
    if (result.Refused(converted))
        return result;
    const Result<CBmpImage> image = (*formats)->bmpOfBw(converted->image);
    if (result.Refused(image))
        return result;
    if (result.Refused(WritePicture(*image, request.output, FormatOfName(request.output))))
        return result;
    result.width = image->Width();
    result.height = image->Height();
    // The pixels are already written, so they are cleared and the result keeps only the
    // conversion's figures.
    converted->image = BwImage{};
    result.done = std::move(*converted);
    return result;
}

} // namespace lumisplit::jobs
