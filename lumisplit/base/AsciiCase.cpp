/*
 * Lowers only the bytes 'A' to 'Z' and leaves every other byte as it is, including those of UTF-8
 * sequences.
 */
#include "base/AsciiCase.h"

#include <filesystem>

namespace lumisplit {

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string LowerExtension(const std::string& path) {
    return LowerAscii(std::filesystem::path(path).extension().string());
}

} // namespace lumisplit
