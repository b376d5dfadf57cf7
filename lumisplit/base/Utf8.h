#pragma once
// Text that must be UTF-8 (what is drawn on a sheet: cairo draws nothing more
// once handed bytes that are not) and names that may be any bytes (a Linux
// file name).

#include <string>
#include <string_view>

namespace lumisplit {

// Whether text is well-formed UTF-8: no stray continuation byte, no sequence
// cut short, no overlong form, no surrogate, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

// text with every byte that is not part of well-formed UTF-8 replaced by
// U+FFFD, one per maximal bad subsequence, as decoders commonly do.
std::string ReplaceInvalidUtf8(std::string_view text);

} // namespace lumisplit
