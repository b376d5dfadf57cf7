/*
 * Reads a job's pictures, weighing each group against its budget from the files' headers before
 * any pixels are read. ReadPicture reads a stored BMP itself and hands any other picture to the
 * formats module, which is loaded only then. ReadCovers and ReadLayers first gather BmpHeader
 * values and check them with CheckCoverBudget or CheckStackBudget. They then read every file
 * through ReadPicture in the order given and stop at the first fault.
 */
#include "jobs/Pictures.h"

#include "imaging/PixelRows.h"
#include "jobs/Modules.h"
#include "shares/ShareChecks.h"
#include "shares/Stack.h"

namespace lumisplit::jobs {

Result<BwPicture> ReadPicture(const std::string& path, const std::optional<BwOptions>& conversion) {
    // BwAsked tells ReadAsStoredBmp whether a conversion was asked for; on this path the formats
    // module is never loaded and the picture's second member stays empty.
    if (ReadAsStoredBmp(path, conversion ? BwAsked::kYes : BwAsked::kNo)) {
        BwPicture picture{CBmpImage(), std::nullopt};
        if (Outcome read = picture.image.Read(path); !read)
            return std::move(read).fault();
        return picture;
    }
    const Result<const FormatsFunctions*> formats = FormatsModule();
    if (!formats)
        return formats.fault();
    return (*formats)->readBwPicture(path, conversion);
}

Result<std::vector<BwPicture>> ReadCovers(const std::vector<std::string>& paths,
                                          const std::optional<BwOptions>& conversion) {
    std::vector<BmpHeader> headers;
    for (const std::string& path : paths) {
        // Covers not taken as BMP add no header, so the budget check weighs only the BMP ones.
        if (!TakenAsBmp(path))
            continue;
        const Result<BmpHeader> header = CBmpImage::ReadHeader(path);
        if (!header)
            return header.fault();
        headers.push_back(*header);
    }
    if (const Outcome budget = CheckCoverBudget(headers); !budget)
        return budget.fault();
    std::vector<BwPicture> covers;
    for (const std::string& path : paths) {
        Result<BwPicture> cover = ReadPicture(path, conversion);
        if (!cover)
            return cover.fault();
        covers.push_back(std::move(*cover));
    }
    return covers;
}

Result<std::vector<CBmpImage>> ReadLayers(const std::vector<std::string>& paths) {
    // A layer of another format is held as a 1-bit picture once decoded (its
    // decoding has a pixel budget of its own); one whose format does not tell
    // its size is weighed by that budget when it is read.
    std::vector<BmpHeader> headers;
    for (const std::string& path : paths) {
        if (TakenAsBmp(path)) {
            const Result<BmpHeader> header = CBmpImage::ReadHeader(path);
            if (!header)
                return header.fault();
            headers.push_back(*header);
            continue;
        }
        const Result<const FormatsFunctions*> formats = FormatsModule();
        if (!formats)
            return formats.fault();
        // A picture whose size the module cannot tell adds nothing now. Otherwise a header stands
        // for its 1-bit result: dataLength is RowStride(width, 1) times the rows, or 0 when
        // RowStride gives no value.
        if (const std::optional<PictureSize> size = (*formats)->readPictureSize(path)) {
            BmpHeader decoded;
            decoded.columns = size->width;
            decoded.rows = size->height;
            decoded.dataLength = RowStride(size->width, 1).value_or(0) * size->height;
            headers.push_back(decoded);
        }
    }
    if (const Outcome budget = CheckStackBudget(headers); !budget)
        return budget.fault();
    std::vector<CBmpImage> layers;
    layers.reserve(paths.size());
    for (const std::string& path : paths) {
        // No conversion options are passed, and only the image of each BwPicture is kept.
        Result<BwPicture> layer = ReadPicture(path, std::nullopt);
        if (!layer)
            return layer.fault();
        layers.push_back(std::move(layer->image));
    }
    return layers;
}

// The pointers point into pictures, so they are valid only while that vector lives and is not
// resized or reallocated.
std::vector<const CBmpImage*> PointersTo(const std::vector<CBmpImage>& pictures) {
    std::vector<const CBmpImage*> pointers;
    for (const CBmpImage& picture : pictures)
        pointers.push_back(&picture);
    return pointers;
}

} // namespace lumisplit::jobs
