// Feeds arbitrary bytes to the picture reader of every format (Qt's decoders
// behind our own checks), then looks over what it accepted: the grey levels
// fill the picture exactly, and a refusal is one of the reader's own codes.

#include "formats/PictureFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using lumisplit::Failure;
    const lumisplit::Result<lumisplit::GreyImage> grey =
        lumisplit::ReadGreyPictureBytes(std::span<const std::uint8_t>(data, size), "fuzz");
    if (!grey) {
        switch (grey.failure()) {
        case Failure::kPictureUnsupported:
        case Failure::kPictureCorrupt:
        case Failure::kPictureCutShort:
        case Failure::kPictureTooLarge:
        case Failure::kPictureOverBudget:
        case Failure::kPictureNoMemory:
            // Every refusal names what it refused.
            if (grey.fault().Text().find("fuzz") == std::string::npos)
                std::abort();
            return 0;
        default:
            std::abort();
        }
    }
    if (grey->width <= 0 || grey->height <= 0 ||
        grey->levels.size() !=
            static_cast<std::size_t>(grey->width) * static_cast<std::size_t>(grey->height))
        std::abort();
    // Touch every level, so that any left unwritten shows under the sanitizers' eyes.
    unsigned sum = 0;
    for (const std::uint8_t level : grey->levels)
        sum += level;
    return static_cast<int>(sum & 0);
}
