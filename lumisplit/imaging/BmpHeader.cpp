/*
 * Checks a BMP file's headers using only its first 54 bytes and its length, and turns them into a
 * BmpHeader whose offsets and lengths callers can use without checking again. The fields are read
 * little-endian at fixed offsets, then tested in a fixed order. Each refusal is a Fault that names
 * the file and then the numbers its message quotes. Only after the stored fields pass are the
 * derived ones computed: rows, columns, stride, pixel length, and where the colour table and
 * pixels lie.
 */
#include "imaging/BmpHeader.h"

#include "base/Limits.h"
#include "imaging/PixelRows.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace lumisplit {

namespace {

// Any header this check accepts has at most this many table entries, so a reader can copy the
// table into a fixed 1024-byte buffer.
constexpr std::uint64_t kMaxPaletteEntries = 256;

// Little-endian: the byte at p is the low one, so the bytes 0x34 0x12 read as 0x1234.
std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The file first, then the numbers the message states.
Fault Refuse(Failure failure, std::string_view name,
             std::initializer_list<std::int64_t> numbers = {}) {
    Fault fault{failure, {std::string(name)}};
    for (const std::int64_t number : numbers)
        fault.particulars.push_back(std::to_string(number));
    return fault;
}

} // namespace

Result<BmpHeader> CheckBmpHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                 std::string_view name) {
    // An empty file is refused as empty before the signature test, so it is never reported as not
    // a BMP.
    if (fileSize == 0)
        return Refuse(Failure::kBmpEmpty, name);
    if (head.size() < 2 || Get16(head.data()) != kBmpSignature)
        return Refuse(Failure::kBmpNotBmp, name);
    // All field reads below need the full 54 header bytes, so a shorter head or file is refused
    // before any of them is read.
    if (head.size() < kBmpHeaderBytes || fileSize < kBmpHeaderBytes)
        return Refuse(Failure::kBmpShortHeaders, name);

    const std::uint8_t* p = head.data();
    BmpHeader h;
    h.fileSize = Get32(p + 2);
    h.reserved1 = Get16(p + 6);
    h.reserved2 = Get16(p + 8);
    h.offBits = Get32(p + 10);
    h.infoSize = Get32(p + 14);
    const auto width = static_cast<std::int32_t>(Get32(p + 18));
    const auto height = static_cast<std::int32_t>(Get32(p + 22));
    h.planes = Get16(p + 26);
    h.bits = Get16(p + 28);
    h.compression = Get32(p + 30);
    h.sizeImage = Get32(p + 34);
    h.xPelsPerMeter = static_cast<std::int32_t>(Get32(p + 38));
    h.yPelsPerMeter = static_cast<std::int32_t>(Get32(p + 42));
    h.clrUsed = Get32(p + 46);
    h.clrImportant = Get32(p + 50);

    // An info header under 40 bytes cannot hold the fields just read. A longer one is accepted,
    // and its extra bytes lie before the colour table.
    if (h.infoSize < kBmpInfoHeaderBytes)
        return Refuse(Failure::kBmpInfoHeaderSize, name, {h.infoSize});
    // infoSize is 32 bits and the sum is taken in 64, so a huge infoSize cannot wrap past this
    // test.
    if (kBmpFileHeaderBytes + h.infoSize > fileSize)
        return Refuse(Failure::kBmpShortHeaders, name);
    if (h.planes != 1)
        return Refuse(Failure::kBmpPlanes, name, {h.planes});
    if (!BmpDepthSupported(h.bits))
        return Refuse(Failure::kBmpDepth, name, {h.bits});
    if (h.compression != 0)
        return Refuse(Failure::kBmpCompressed, name, {h.compression});
    // Example: 8 bits with clrUsed 0 gives 256 entries, and clrUsed 300 gives 300, which is
    // refused next whatever the depth.
    h.paletteLength = BmpPaletteLength(h.clrUsed, h.bits);
    if (h.paletteLength > kMaxPaletteEntries)
        return Refuse(Failure::kBmpPaletteTooLarge, name,
                      {static_cast<std::int64_t>(h.paletteLength)});
    if (width < 0)
        return Refuse(Failure::kBmpNegativeWidth, name, {width});
    // A negative height means rows stored top down.
    h.topDown = height < 0;
    // Negating in 64 bits keeps the lowest height, -2^31, representable as 2^31 rows.
    h.rows = h.topDown ? -static_cast<std::int64_t>(height) : height;
    h.columns = static_cast<std::uint64_t>(width);
    // No pixels at all: keep callers from looping over 2^31 empty rows.
    if (h.rows == 0 || h.columns == 0)
        h.rows = h.columns = 0;
    // Width below 2^31 at 24 bits at most: the stride stays under 2^33.
    h.stride = *RowStride(h.columns, h.bits);
    // Cannot wrap: stride < 2^33, rows <= 2^31.
    h.dataLength = h.stride * h.rows;
    // Example: width 10 at 1 bit needs 2 bytes per row, rounded up to a stride of 4, so 3 rows
    // need 12 bytes.
    if (h.dataLength > kMaxPixelBytes)
        return Refuse(Failure::kBmpTooLarge, name, {width, static_cast<std::int64_t>(h.rows)});

    h.paletteAt = kBmpFileHeaderBytes + h.infoSize;
    // Example: a 1-bit file with a 40-byte info header and two entries has its table at 54, ending
    // at 62.
    const std::uint64_t paletteEnd = h.paletteAt + 4 * h.paletteLength;
    if (paletteEnd > fileSize)
        return Refuse(Failure::kBmpPaletteCutShort, name);
    // An offset inside the headers or the table is wrong; one after it leaves a gap.
    if (h.offBits > fileSize)
        return Refuse(Failure::kBmpOffsetBeyondEnd, name, {h.offBits});
    // An offBits that points into the headers or the table is replaced by the table's end, so
    // pixels are never taken from there. A larger one skips the bytes in between.
    h.dataAt = std::max<std::uint64_t>(h.offBits, paletteEnd);
    // Subtracting min(fileSize, dataAt) keeps the difference from wrapping. In the example above,
    // 12 pixel bytes at 62 need a file of at least 74 bytes.
    if (h.dataLength > fileSize - std::min(fileSize, h.dataAt))
        return Refuse(Failure::kBmpPixelsCutShort, name,
                      {static_cast<std::int64_t>(h.dataLength), static_cast<std::int64_t>(h.dataAt),
                       static_cast<std::int64_t>(fileSize)});
    return h;
}

} // namespace lumisplit
