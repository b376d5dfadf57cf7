#pragma once
// Pictures of any format as the black-and-white images the share methods take.

#include "halftone/Halftone.h"
#include "imaging/BmpFiles.h"
#include "imaging/BmpImage.h"

#include <optional>
#include <string>

namespace lumisplit {

// A new 1-bit image with the pixels of `bw` (whose top row becomes the
// image's last stored row, as BMP files store bottom up); kImageNoMemory when
// it cannot be made.
Result<CBmpImage> BmpOfBw(const BwImage& bw);

struct BwPicture {
    CBmpImage image;
    // How the picture became black and white; empty when it was a BMP file
    // read as it stands.
    std::optional<BwResult> conversion;
};

// A picture ReadAsStoredBmp is read by CBmpImage as it stands (value 0 is
// black), as stored shares and earlier callers expect: a BMP file without
// `options`, a missing file named .bmp. Every other file, and a BMP file
// with options, is decoded (ReadGreyPicture) and converted
// (ConvertToBw, default options when none are given). Refusals name `path`.
Result<BwPicture> ReadBwPicture(const std::string& path, const std::optional<BwOptions>& options);

} // namespace lumisplit
