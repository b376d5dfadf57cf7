#pragma once
// The checks a BMP file's headers must pass before anything is allocated for
// its pixels: arithmetic on the header bytes and the file's length alone.

#include "base/Failure.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lumisplit {

inline constexpr std::uint64_t kBmpFileHeaderBytes = 14;
inline constexpr std::uint64_t kBmpInfoHeaderBytes = 40;
inline constexpr std::uint64_t kBmpHeaderBytes = kBmpFileHeaderBytes + kBmpInfoHeaderBytes;
inline constexpr std::uint16_t kBmpSignature = 0x4D42; // "BM"

constexpr bool BmpDepthSupported(std::uint32_t bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 24;
}

// Colour-table entries: clrUsed, or the default for the depth (none at 24).
// Meant for supported depths.
constexpr std::uint64_t BmpPaletteLength(std::uint32_t clrUsed, std::uint32_t bits) {
    if (clrUsed != 0)
        return clrUsed;
    return bits == 24 ? 0 : std::uint64_t{1} << bits;
}

// What a file's headers state, once checked: the colour table and the pixels
// lie inside the file, and the pixels fit the memory budget.
struct BmpHeader {
    // Fields as stored.
    std::uint32_t fileSize = 0, offBits = 0, infoSize = 0, compression = 0, sizeImage = 0;
    std::uint32_t clrUsed = 0, clrImportant = 0;
    std::uint16_t reserved1 = 0, reserved2 = 0, planes = 0, bits = 0;
    std::int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
    // Derived from them.
    std::uint64_t columns = 0, rows = 0;            // both 0 when the picture has no pixel
    bool topDown = false;                           // rows stored top down (negative height)
    std::uint64_t stride = 0;                       // bytes per stored row
    std::uint64_t paletteAt = 0, paletteLength = 0; // where the table starts; its entries
    std::uint64_t dataAt = 0, dataLength = 0;       // where the pixels start; their bytes
};

// head: the file's first bytes, kBmpHeaderBytes of them or the whole file
// when it is shorter; fileSize: the file's length. A refusal names `name`,
// then the numbers its message states.
Result<BmpHeader> CheckBmpHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                 std::string_view name);

} // namespace lumisplit
