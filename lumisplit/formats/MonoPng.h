#pragma once
// 1-bit PNG files: the same black and white as our BMP files, a tenth the size.

#include "imaging/BmpImage.h"

#include <string>

namespace lumisplit {

// Writes `image` read as black and white (GetPixelBW) to `path` as a 1-bit
// PNG file through AtomicFile, so a failure leaves no half-written file and a
// device, pipe or socket named by `path` is refused (kFileNotRegular).
Outcome WriteMonoPng(const CBmpImage& image, const std::string& path);

} // namespace lumisplit
