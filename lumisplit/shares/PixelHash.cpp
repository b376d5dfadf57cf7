// The hash of a picture's black and white, for a description to say which
// pictures are its shares.

#include "imaging/PixelRows.h"
#include "shares/SetDescription.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <sodium.h>
#include <vector>

namespace lumisplit {

namespace {

// Pixels hashed per call, so that a wide row needs no buffer of its size.
constexpr std::size_t kChunkPixels = 8 * 4096;

void HashWhole(crypto_generichash_state& state, std::uint64_t value) {
    std::array<unsigned char, 8> bytes{};
    for (unsigned char& byte : bytes) {
        byte = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
    crypto_generichash_update(&state, bytes.data(), bytes.size());
}

// Pixels [x0, x0 + count) of a stored row packed 1 = black, MSB first; x0 is
// a multiple of 8.
void PackChunk(const std::uint8_t* row, unsigned bits, std::size_t x0, std::size_t count,
               std::vector<std::uint8_t>& flags, std::vector<std::uint8_t>& packed) {
    const std::size_t bytes = (count + 7) / 8;
    if (bits == 1) {
        // Stored 1-bit rows are already packed MSB first, with 0 for black.
        const std::uint8_t* stored = row + x0 / 8;
        for (std::size_t i = 0; i < bytes; ++i)
            packed[i] = static_cast<std::uint8_t>(~stored[i]);
    } else {
        BlackFlags(row, bits, x0, count, flags.data());
        std::fill_n(packed.begin(), bytes, 0);
        for (std::size_t i = 0; i < count; ++i)
            packed[i / 8] |= static_cast<std::uint8_t>(flags[i] << (7 - i % 8));
    }
    if (count % 8 != 0) // the padding is 0 whatever the file held there
        packed[bytes - 1] &= static_cast<std::uint8_t>(0xFF << (8 - count % 8));
}

} // namespace

std::string PixelHash(const CBmpImage& image) {
    if (sodium_init() < 0)
        return {};
    const auto width = static_cast<std::size_t>(image.Width());
    const int height = image.Height();
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
    HashWhole(state, width);
    HashWhole(state, static_cast<std::uint64_t>(height));

    const std::size_t chunk = std::min(width, kChunkPixels);
    std::vector<std::uint8_t> flags(image.biBitCount == 1 ? 0 : chunk);
    std::vector<std::uint8_t> packed((chunk + 7) / 8);
    // Stored row 0 is the bottom of the picture.
    for (int r = height - 1; r >= 0; --r) {
        const std::uint8_t* row = image.Row(r);
        for (std::size_t x0 = 0; x0 < width; x0 += chunk) {
            const std::size_t count = std::min(chunk, width - x0);
            PackChunk(row, image.biBitCount, x0, count, flags, packed);
            crypto_generichash_update(&state, packed.data(), (count + 7) / 8);
        }
    }

    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash_final(&state, digest.data(), digest.size());
    std::array<char, 2 * crypto_generichash_BYTES + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return std::string("blake2b-256:") + hex.data();
}

} // namespace lumisplit
