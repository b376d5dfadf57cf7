#include "imaging/PixelRows.h"

#include <array>
#include <cstring>

namespace lumisplit {

namespace {

// The eight black flags of each 1-bit byte, leftmost pixel first.
using EightFlags = std::array<std::uint8_t, 8>;
constexpr std::array<EightFlags, 256> MakeFlagTable() {
    std::array<EightFlags, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte)
        for (unsigned k = 0; k < 8; ++k)
            table[byte][k] = static_cast<std::uint8_t>(((byte >> (7 - k)) & 1) == 0 ? 1 : 0);
    return table;
}
constexpr std::array<EightFlags, 256> kFlagTable = MakeFlagTable();

// Pixel by pixel, the depth fixed at compile time so that no branch on it is
// left in the loop.
template <unsigned kBits>
void FlagsAt(const std::uint8_t* row, std::size_t x0, std::size_t count, std::uint8_t* flags) {
    for (std::size_t i = 0; i < count; ++i)
        flags[i] = BlackAt(row, kBits, x0 + i) ? 1 : 0;
}

void OneBitFlags(const std::uint8_t* row, std::size_t x0, std::size_t count, std::uint8_t* flags) {
    // Up to the next whole byte pixel by pixel, then eight pixels per byte.
    std::size_t i = 0;
    for (; i < count && (x0 + i) % 8 != 0; ++i)
        flags[i] = BlackAt(row, 1, x0 + i) ? 1 : 0;
    const std::uint8_t* bytes = row + (x0 + i) / 8;
    for (; i + 8 <= count; i += 8)
        std::memcpy(flags + i, kFlagTable[*bytes++].data(), 8);
    FlagsAt<1>(row, x0 + i, count - i, flags + i);
}

} // namespace

void BlackFlags(const std::uint8_t* row, unsigned bits, std::size_t x0, std::size_t count,
                std::uint8_t* flags) {
    switch (bits) {
    case 1:
        return OneBitFlags(row, x0, count, flags);
    case 2:
        return FlagsAt<2>(row, x0, count, flags);
    case 4:
        return FlagsAt<4>(row, x0, count, flags);
    case 8:
        return FlagsAt<8>(row, x0, count, flags);
    case 24:
        return FlagsAt<24>(row, x0, count, flags);
    default:
        std::memset(flags, 0, count); // white, as BlackAt reads other depths
    }
}

} // namespace lumisplit
