#pragma once
// Reading stored BMP rows as black and white, and their length: the one place
// that knows how pixels of each depth lie in a row. Value 0 is black and any
// other value is white, at every depth; below 8 bits the leftmost pixel holds
// the most significant bits of its byte.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace lumisplit {

// Bytes per stored row of `width` pixels at `bits` per pixel: rounded up to
// whole 32-bit words. Empty when that does not fit in 64 bits (no BMP header
// can state such a row, but callers may pass any width and depth).
constexpr std::optional<std::uint64_t> RowStride(std::uint64_t width, std::uint64_t bits) {
    constexpr std::uint64_t kMax = ~std::uint64_t{0};
    if (bits != 0 && width > (kMax - 31) / bits)
        return std::nullopt;
    return (width * bits + 31) / 32 * 4;
}

// Whether pixel `column` of a stored row at `bits` per pixel (1, 2, 4, 8 or
// 24) is black. Any other depth reads as white, touching nothing.
inline bool BlackAt(const std::uint8_t* row, unsigned bits, std::size_t column) {
    switch (bits) {
    case 1:
        return ((row[column >> 3] >> (7 - (column & 7))) & 1) == 0;
    case 2:
        return ((row[column >> 2] >> (6 - 2 * (column & 3))) & 3) == 0;
    case 4:
        return ((row[column >> 1] >> ((column & 1) != 0 ? 0 : 4)) & 15) == 0;
    case 8:
        return row[column] == 0;
    case 24:
        return (row[3 * column] | row[3 * column + 1] | row[3 * column + 2]) == 0;
    default:
        return false;
    }
}

// flags[i] = 1 when pixel x0 + i of the stored row is black, else 0, for i
// below count; the depth as for BlackAt. 1-bit rows go a byte at a time.
void BlackFlags(const std::uint8_t* row, unsigned bits, std::size_t x0, std::size_t count,
                std::uint8_t* flags);

} // namespace lumisplit
