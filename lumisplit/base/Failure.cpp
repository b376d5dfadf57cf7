#include "base/Failure.h"

#include <cstddef>

namespace lumisplit {

namespace {

struct Entry {
    Failure code;
    std::string_view text;
};

// The one place where a failure's words are written.
constexpr Entry kTexts[] = {
    {Failure::kNone, ""},
    {Failure::kBmpCannotOpen, "ERROR: Cannot open {0}"},
    {Failure::kBmpCannotRead, "ERROR: Cannot read {0}: the file cannot be read"},
    {Failure::kBmpNotBmp, "ERROR: Cannot read {0}: not a BMP file (it does not start with \"BM\")"},
    {Failure::kBmpShortHeaders, "ERROR: Cannot read {0}: the file is shorter than its headers"},
    {Failure::kBmpInfoHeaderSize,
     "ERROR: Cannot read {0}: its info header of {1} bytes is not supported (40 or more "
     "expected)"},
    {Failure::kBmpDepth,
     "ERROR: Cannot read {0}: {1} bits per pixel is not supported (1, 2, 4, 8 or 24 expected)"},
    {Failure::kBmpCompressed,
     "ERROR: Cannot read {0}: compressed pixel data (compression {1}) is not supported"},
    {Failure::kBmpPaletteTooLarge,
     "ERROR: Cannot read {0}: its colour table of {1} entries is too large (256 at most)"},
    {Failure::kBmpNegativeWidth, "ERROR: Cannot read {0}: its width {1} is negative"},
    {Failure::kBmpTooLarge,
     "ERROR: Cannot read {0}: its {1} x {2} pixels need more than 1 GiB of memory"},
    {Failure::kBmpPaletteCutShort, "ERROR: Can't read bitmap's color palette!"},
    {Failure::kBmpOffsetBeyondEnd,
     "ERROR: Cannot read {0}: its pixel data offset {1} lies beyond the end of the file"},
    {Failure::kBmpPixelsCutShort, "ERROR: Can't read in image!"},
    {Failure::kImageNoMemory, "ERROR: Can't allocate memory for image!"},
    {Failure::kBmpWriteDepth, "ERROR: Can't write {0}: {1} bits per pixel is not supported"},
    {Failure::kBmpWritePaletteTooLarge,
     "ERROR: Can't write {0}: its colour table of {1} entries is too large (256 at most)"},
    {Failure::kBmpWriteNoPixels, "ERROR: Can't write {0}: the image has no pixels"},
    {Failure::kBmpWritePixelsMismatch,
     "ERROR: Can't write {0}: its pixels do not match its width and height"},
    {Failure::kBmpWriteCannotOpen, "ERROR: Can't open {0}"},
    {Failure::kBmpWriteFailed, "ERROR: Can't write image!"},
    {Failure::kBmpWritePaletteFailed, "ERROR: Can't write bitmap's color palette!"},
    {Failure::kHalftoneBadWidth,
     "ERROR: Cannot convert to black and white: the width {0} is not a number of pixels from 1 "
     "to 65535"},
    {Failure::kHalftoneTooLarge,
     "ERROR: Cannot convert to black and white: {0} x {1} pixels are more than this tool takes "
     "(268435456 pixels at most)"},
    {Failure::kPictureCannotOpen, "ERROR: Cannot open {0}: {1}"},
    {Failure::kPictureUnsupported,
     "ERROR: Cannot read {0}: it is not a picture in a format this tool reads ({1})"},
    {Failure::kPictureCorrupt, "ERROR: Cannot read {0}: {1}"},
    {Failure::kPictureTooLarge,
     "ERROR: Cannot read {0}: its {1} x {2} pixels are more than this tool takes (268435456 "
     "pixels at most); nothing was decoded"},
    {Failure::kPictureWriteFailed, "ERROR: Can't write {0}: {1}"},
    {Failure::kUnclassified, "{0}"},
};

// Every code has its entry, at its own index.
constexpr bool Complete() {
    for (std::size_t i = 0; i < std::size(kTexts); ++i)
        if (static_cast<std::size_t>(kTexts[i].code) != i)
            return false;
    return static_cast<std::size_t>(Failure::kUnclassified) + 1 == std::size(kTexts);
}
static_assert(Complete(), "kTexts lists every Failure once, in enum order");

} // namespace

std::string FailureText(Failure code, std::span<const std::string_view> particulars) {
    const std::string_view text = kTexts[static_cast<std::size_t>(code)].text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t index = i + 2 < text.size() && text[i] == '{' && text[i + 2] == '}'
                                      ? static_cast<std::size_t>(text[i + 1] - '0')
                                      : particulars.size();
        if (index < particulars.size()) {
            out += particulars[index];
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace lumisplit
