#pragma once
// The pieces the methods are built from: reading the secret as black flags
// straight from its packed rows, basis columns as n-bit patterns (bit p set:
// participant p's subpixel is black), and writing share bits straight into the
// packed 1-bit rows (bit 1 = white, most significant bit = leftmost pixel).

#include "basis/BasisPair.h"
#include "basis/Matrix.h"
#include "imaging/BmpImage.h"
#include "random/RandomSource.h"
#include "shares/Shares.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace lumisplit {

// Black and white as GetPixelBW sees them (value 0 is black, at every depth),
// read from the packed rows without a call per pixel.
class SecretReader {
public:
    explicit SecretReader(const CBmpImage& image) : m_image(image) {}
    bool Black(int row, int column) const;
    // flags[i] = 1 when pixel (row, x0 + i) is black, else 0.
    void BlackRow(int row, int x0, int count, std::uint8_t* flags) const;
    // Pixels x0 ... x0 + count - 1 (count <= 64, x0 a multiple of 8) as one
    // word, leftmost pixel in the most significant bit, 1 where white; the
    // bits beyond count are 0.
    std::uint64_t WhiteBits(int row, int x0, int count) const;

private:
    const CBmpImage& m_image;
};

using Pattern = std::uint16_t; // one bit per participant
static_assert(kMaxParticipants <= 16, "a Pattern holds one bit per participant");

// Column j of the innocent block that extends a basis matrix to n more
// columns: black for every participant but j, who shows their cover. Bit p of
// coverWhite: participant p's cover is white at the pixel.
inline Pattern InnocentColumn(int n, unsigned j, unsigned coverWhite) {
    return static_cast<Pattern>(((1u << n) - 1) & ~(coverWhite & (1u << j)));
}

// Column j of the matrix as a pattern.
std::vector<Pattern> ColumnPatterns(const CMatrix& matrix);

// A uniformly random order of the columns (a biased order would leak the
// secret in the block methods): Fisher-Yates with Below(i + 1) for
// i = count - 1 down to 1.
template <class Random> void ShuffleColumns(Pattern* columns, std::size_t count, Random& random) {
    for (std::size_t i = count; i-- > 1;) {
        const std::size_t j = random.Below(static_cast<std::uint32_t>(i + 1));
        std::swap(columns[i], columns[j]);
    }
}

// The first `count` bits (count <= 64) of white, leftmost pixel in the most
// significant bit, 1 = white, into a packed 1-bit row from pixel x0 on (a
// multiple of 8); the bits beyond count must be 0.
void StoreWhiteBits(std::uint8_t* row, int x0, int count, std::uint64_t white);

// Row `row` of each of the first n shares, by participant.
using ShareRows = std::array<std::uint8_t*, kMaxParticipants>;
inline ShareRows RowsOf(ShareSet& shares, int n, int row) {
    ShareRows rows{};
    for (int p = 0; p < n; ++p)
        rows[static_cast<std::size_t>(p)] = shares[static_cast<std::size_t>(p)].Row(row);
    return rows;
}

// The leading `count` bits of a word (count 1 to 64).
constexpr std::uint64_t LeadingBits(int count) {
    return ~std::uint64_t{0} << (64 - count);
}

// Appends pixels to a packed 1-bit row, from the given byte on.
class BitWriter {
public:
    BitWriter() = default;
    explicit BitWriter(std::uint8_t* start) : m_out(start) {}
    void Put(unsigned white) { PutBits(white, 1); }
    // The low `count` bits of value (nothing above them), most significant
    // first; count <= 56.
    void PutBits(std::uint64_t value, unsigned count) {
        if (m_count + count > 64)
            Drain();
        m_acc = (m_acc << count) | value;
        m_count += count;
    }
    // Stores the last bits; the bits beyond the row stay 0.
    void Flush() {
        Drain();
        if (m_count != 0)
            *m_out = static_cast<std::uint8_t>(m_acc << (8 - m_count));
    }

private:
    // Stores the whole bytes held, keeping fewer than 8 bits.
    void Drain() {
        while (m_count >= 8) {
            m_count -= 8;
            *m_out++ = static_cast<std::uint8_t>(m_acc >> m_count);
        }
    }
    std::uint8_t* m_out = nullptr;
    std::uint64_t m_acc = 0;
    unsigned m_count = 0;
};

} // namespace lumisplit
