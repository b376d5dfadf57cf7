/*
 * Inserts and reads a PNG's pHYs chunk. WithDensity splices a new chunk, carrying its length and
 * CRC, in right after the IHDR chunk. DensityOf walks the chunk sequence looking for a metre-based
 * pHYs before the image data.
 */
#include "print/PngDensity.h"

#include "print/Units.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace lumisplit::print {

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
// Comes to 33, the offset where the chunk after IHDR begins.
constexpr std::size_t kIhdrEnd = 8 + 4 + 4 + 13 + 4; // signature, length, type, data, CRC
constexpr double kMetresPerInch = kMillimetresPerInch / 1000;

// Table-driven CRC as PNG chunks carry; the table is built once, on the first call.
std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

std::uint32_t GetBigEndian(const std::string& in, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(in[at + i]);
    return value;
}

bool StartsLikePng(const std::string& png) {
    // Needs at least the bytes through IHDR's CRC, the signature, and "IHDR" as the first chunk's
    // type at bytes 12 to 15.
    return png.size() >= kIhdrEnd && png.compare(0, kSignature.size(), kSignature) == 0 &&
           png.compare(12, 4, "IHDR") == 0;
}

} // namespace

std::optional<std::string> WithDensity(const std::string& png, int dpi) {
    if (!StartsLikePng(png))
        return std::nullopt;
    // Pixels per metre: for an inch of 25.4 mm, 600 dpi gives 23622.05, which rounds to 23622.
    const auto perMetre = static_cast<std::uint32_t>(std::lround(dpi / kMetresPerInch));
    std::string chunk = "pHYs";
    PutBigEndian(chunk, perMetre);
    PutBigEndian(chunk, perMetre);
    chunk += '\x01'; // the unit is the metre
    // The header is copied as is; the rest of the file follows the new chunk unchanged from byte
    // 33 on.
    std::string out = png.substr(0, kIhdrEnd);
    // The length covers only the 9 data bytes and excludes the type, while the CRC covers type and
    // data.
    PutBigEndian(out, static_cast<std::uint32_t>(chunk.size() - 4));
    out += chunk;
    PutBigEndian(out, Crc32(chunk));
    out.append(png, kIhdrEnd);
    return out;
}

std::optional<int> DensityOf(const std::string& png) {
    if (!StartsLikePng(png))
        return std::nullopt;
    // Each chunk takes 12 bytes of length, type and CRC plus its data, so the next chunk starts at
    // at + 12 + length.
    for (std::size_t at = kSignature.size(); at + 12 <= png.size();) {
        const std::uint32_t length = GetBigEndian(png, at);
        // Only a 9-byte pHYs with unit byte 1 counts, and only its X value is read. Reading 23622
        // back gives 599.9988, which rounds to 600.
        if (png.compare(at + 4, 4, "pHYs") == 0 && length == 9 && at + 17 <= png.size() &&
            png[at + 16] == '\x01')
            return static_cast<int>(std::lround(GetBigEndian(png, at + 8) * kMetresPerInch));
        // pHYs must come before the image data, so the walk stops at IDAT, or at a length larger
        // than the whole file.
        if (png.compare(at + 4, 4, "IDAT") == 0 || length > png.size())
            break;
        at += 12 + std::size_t{length};
    }
    return std::nullopt;
}

} // namespace lumisplit::print
