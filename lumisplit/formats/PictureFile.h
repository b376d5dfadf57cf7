#pragma once
// Reading a picture of any format Qt's image I/O knows (PNG, JPEG, TIFF,
// WebP, GIF, BMP, ...) as grey levels.

#include "base/Failure.h"
#include "halftone/GreyImage.h"
#include "imaging/BmpFiles.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lumisplit {

// The picture at `path` as grey levels, top row first, upright as its EXIF
// orientation says, transparent parts laid over white, colours reduced to
// their luminance (Rec. 709 weights in linear light). Any depth from 1 to 16
// bits, palette, grey or colour.
//
// Refused: a file that cannot be opened, that is no picture or of a format not read here, a picture
// over kMaxPicturePixels or whose decoding would take more than kPictureDecodingBudgetBytes (both
// checked on its header, before its pixels are decoded, so that a small file claiming a huge size
// costs no memory), a file whose data ends early (kPictureCutShort) or is garbled
// (kPictureCorrupt), and a picture whose memory cannot be had (kPictureNoMemory). What the decoders
// say goes into the refusal, never to stderr.
Result<GreyImage> ReadGreyPicture(const std::string& path);

// The picture held in `bytes`, read as ReadGreyPicture reads a file; refusals name `name`.
Result<GreyImage> ReadGreyPictureBytes(std::span<const std::uint8_t> bytes,
                                       const std::string& name);

struct PictureSize {
    std::uint64_t width = 0, height = 0;
};

// The picture's size as its header gives it, without decoding its pixels;
// empty (and no fault) when the file or its format does not tell.
std::optional<PictureSize> ReadPictureSize(const std::string& path);

// The formats named in messages and file dialogs.
inline constexpr const char* kReadableFormats = "PNG, JPEG, TIFF, WebP, GIF or BMP";

} // namespace lumisplit
