#pragma once
// A black-and-white picture as a 1-bit QImage: index 0 black, 1 white, rows
// upright. What a 1-bit PNG is written from and what a program draws.

#include "imaging/BmpImage.h"

#include <QImage>

namespace lumisplit {

// The picture read as black and white (GetPixelBW); null when it has no pixels
// or Qt cannot hold it.
QImage MonoImage(const CBmpImage& image);

} // namespace lumisplit
