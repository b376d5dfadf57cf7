#pragma once
// Resizing before conversion: a photo thousands of pixels wide is far too
// large for transparencies.

#include "base/Failure.h"
#include "halftone/GreyImage.h"

namespace lumisplit {

// Widest picture a conversion makes.
inline constexpr int kMaxConvertedWidth = 65535;

// The picture scaled to `width` pixels, its height in proportion (at least 1).
// Each new pixel is the area-weighted mean of the old pixels it covers, taken
// in linear light so that fine black-and-white detail keeps its brightness.
// Refuses a width outside 1..kMaxConvertedWidth (kHalftoneBadWidth) or a
// result, or intermediate, over kMaxPicturePixels (kHalftoneTooLarge).
Result<GreyImage> ResizeToWidth(const GreyImage& picture, int width);

} // namespace lumisplit
