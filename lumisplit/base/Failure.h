#pragma once
// Every refusal has an identity: a Failure code beside its text. The texts
// live in one table (Failure.cpp), each with the places {0}, {1}, ... that the
// particulars of one failure fill (a file name, a number, the system's reason).
// Callers and tests branch on the code, never on the text.

#include <span>
#include <string>
#include <string_view>

namespace lumisplit {

enum class Failure : int {
    kNone = 0,
    // Reading a BMP file.
    kBmpCannotOpen,      // {0} file
    kBmpCannotRead,      // {0} file
    kBmpNotBmp,          // {0} file
    kBmpShortHeaders,    // {0} file
    kBmpInfoHeaderSize,  // {0} file, {1} size
    kBmpDepth,           // {0} file, {1} bits
    kBmpCompressed,      // {0} file, {1} compression
    kBmpPaletteTooLarge, // {0} file, {1} entries
    kBmpNegativeWidth,   // {0} file, {1} width
    kBmpTooLarge,        // {0} file, {1} width, {2} height
    kBmpPaletteCutShort, // the palette cannot be read
    kBmpOffsetBeyondEnd, // {0} file, {1} offset
    kBmpPixelsCutShort,  // the pixels cannot be read
    kImageNoMemory,      // an image's pixels cannot be allocated
    // Writing a BMP file.
    kBmpWriteDepth,           // {0} file, {1} bits
    kBmpWritePaletteTooLarge, // {0} file, {1} entries
    kBmpWriteNoPixels,        // {0} file
    kBmpWritePixelsMismatch,  // {0} file
    kBmpWriteCannotOpen,      // {0} file
    kBmpWriteFailed,          // the header or the pixels could not be written
    kBmpWritePaletteFailed,   // the colour table could not be written
    // Codes of the other layers follow, grouped by layer.
    // Converting grey levels to black and white.
    kHalftoneBadWidth, // {0} width
    kHalftoneTooLarge, // {0} width, {1} height
    // Reading and writing pictures of other formats.
    kPictureCannotOpen,  // {0} file, {1} reason
    kPictureUnsupported, // {0} file, {1} the formats that are read
    kPictureCorrupt,     // {0} file, {1} the decoder's reason
    kPictureTooLarge,    // {0} file, {1} width, {2} height
    kPictureWriteFailed, // {0} file, {1} reason
    kUnclassified,       // a text not yet given a code of its own: {0} the whole text
};

// The text of a failure with its particulars in place.
std::string FailureText(Failure code, std::span<const std::string_view> particulars = {});

} // namespace lumisplit
