#pragma once
// The file format of the pictures split and stack write: BMP, or 1-bit PNG.

#include "imaging/BmpImage.h"
#include "shares/Shares.h"

#include <string>

namespace lumisplit::jobs {

enum class ShareFormat { kBmp, kPng };

// "capa1.bmp" -> "capa1.png" for kPng; the name as it is for kBmp.
std::string WithFormatExtension(const std::string& name, ShareFormat format);

// Whether the format can be written: a PNG needs the formats module, which is
// asked for here so that a job can refuse before it writes anything.
Outcome FormatReady(ShareFormat format);

// The writer WriteShareSet uses for the format (empty: its own BMP writer).
ShareWriter WriterFor(ShareFormat format);

// Writes one black-and-white picture in the format.
Outcome WritePicture(const CBmpImage& image, const std::string& path, ShareFormat format);

// kPng for a name ending in .png (any case), else kBmp.
ShareFormat FormatOfName(const std::string& name);

} // namespace lumisplit::jobs
