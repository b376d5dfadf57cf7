#pragma once
// Which files are read as BMP files as they stand, told from their first
// bytes and their kind without decoding anything: the choice every reader of
// pictures makes first, and the one that decides whether the decoders of
// other formats are needed at all.

#include <string>

namespace lumisplit {

// True when the file starts as a BMP file does ("BM").
bool IsBmpFile(const std::string& path);

// True for a BMP file, for a file named .bmp that cannot be opened (so that
// it is refused in the words CBmpImage has always used), and for a folder,
// pipe or device (which CBmpImage refuses without waiting on it).
bool TakenAsBmp(const std::string& path);

// Whether a conversion to black and white was asked for a picture.
enum class BwAsked { kNo, kYes };

// True when a picture is read by CBmpImage as it stands: a file TakenAsBmp
// when no conversion is asked, and a folder, pipe or device always (refused
// without waiting on it). Every other picture is decoded and converted.
bool ReadAsStoredBmp(const std::string& path, BwAsked conversion);

} // namespace lumisplit
