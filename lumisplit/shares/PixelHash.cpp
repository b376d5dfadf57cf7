// The hash of a picture's black and white, for a description to say which
// pictures are its shares.

#include "imaging/PixelRows.h"
#include "shares/RowHash.h"
#include "shares/SetDescription.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#include <xxhash.h>

namespace lumisplit {

namespace {

// Pixels hashed per call, so that a wide row needs no buffer of its size.
constexpr std::size_t kChunkPixels = 8 * 4096;

void HashWhole(XXH3_state_t& state, std::uint64_t value) {
    std::array<unsigned char, 8> bytes{};
    for (unsigned char& byte : bytes) {
        byte = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
    XXH3_128bits_update(&state, bytes.data(), bytes.size());
}

// Frees the streaming state on every way out.
struct StateDeleter {
    void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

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

std::string HexOf(const unsigned char* bytes, std::size_t count) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < count; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

std::string PixelHash(const CBmpImage& image) {
    const std::unique_ptr<XXH3_state_t, StateDeleter> owned(XXH3_createState());
    if (!owned || XXH3_128bits_reset(owned.get()) != XXH_OK)
        return {};
    XXH3_state_t& state = *owned;
    const auto width = static_cast<std::size_t>(image.Width());
    const int height = image.Height();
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
            XXH3_128bits_update(&state, packed.data(), (count + 7) / 8);
        }
    }

    XXH128_canonical_t digest;
    XXH128_canonicalFromHash(&digest, XXH3_128bits_digest(&state));
    return std::string(kPixelHashPrefix) + HexOf(digest.digest, sizeof digest.digest);
}

void RowHash::Deleter::operator()(XXH3_state_s* state) const {
    XXH3_freeState(state);
}

RowHash::RowHash(std::uint64_t width, std::uint64_t height) : m_state(XXH3_createState()) {
    if (!m_state || XXH3_128bits_reset(m_state.get()) != XXH_OK) {
        m_state.reset();
        return;
    }
    HashWhole(*m_state, width);
    HashWhole(*m_state, height);
}

RowHash::~RowHash() = default;
RowHash::RowHash(RowHash&&) noexcept = default;
RowHash& RowHash::operator=(RowHash&&) noexcept = default;

void RowHash::Add(const std::uint8_t* white, std::size_t columns) {
    if (!m_state)
        return;
    const std::size_t bytes = (columns + 7) / 8;
    if (bytes > m_capacity) {
        m_black = std::make_unique<std::uint8_t[]>(bytes);
        m_capacity = bytes;
    }
    // Sixteen bytes at a time, in one vector register: a row is turned for
    // every row of every share.
    using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        Bytes16 block;
        std::memcpy(&block, white + i, sizeof block);
        block = ~block;
        std::memcpy(m_black.get() + i, &block, sizeof block);
    }
    for (; i < bytes; ++i)
        m_black[i] = static_cast<std::uint8_t>(~white[i]);
    if (columns % 8 != 0) // the padding is 0 whatever the row held there
        m_black[bytes - 1] &= static_cast<std::uint8_t>(0xFF << (8 - columns % 8));
    XXH3_128bits_update(m_state.get(), m_black.get(), bytes);
}

std::string RowHash::Digest() const {
    if (!m_state)
        return {};
    XXH128_canonical_t digest;
    XXH128_canonicalFromHash(&digest, XXH3_128bits_digest(m_state.get()));
    return std::string(kPixelHashPrefix) + HexOf(digest.digest, sizeof digest.digest);
}

} // namespace lumisplit
