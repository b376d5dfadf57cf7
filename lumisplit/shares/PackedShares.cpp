/*
 * Reads the secret's pixels straight from its packed rows and writes share pixels into packed
 * 1-bit rows, 64 pixels per word where it can. SecretReader answers black per pixel, per run of
 * flags, or as a white word whose leftmost pixel is the top bit. StoreWhiteBits writes such a word
 * back. ColumnPatterns turns a basis matrix into one bit per participant per column.
 */
#include "shares/PackedShares.h"

#include "imaging/PixelRows.h"

#include <bit>
#include <cstring>

namespace lumisplit {

namespace {

// Packed rows keep the leftmost pixel first: big-endian words.
std::uint64_t FromBigEndian(std::uint64_t word) {
    // On a little-endian machine the eight bytes loaded from the row are reversed, so the row's
    // first byte lands in the top byte.
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_bswap64(word);
    return word;
}

} // namespace

bool SecretReader::Black(int row, int column) const {
    return BlackAt(m_image.Row(row), m_image.biBitCount, static_cast<std::size_t>(column));
}

void SecretReader::BlackRow(int row, int x0, int count, std::uint8_t* flags) const {
    BlackFlags(m_image.Row(row), m_image.biBitCount, static_cast<std::size_t>(x0),
               static_cast<std::size_t>(count), flags);
}

std::uint64_t SecretReader::WhiteBits(int row, int x0, int count) const {
    std::uint64_t word = 0;
    // Fast path: a whole 1-bit word is one 8-byte load from byte x0 / 8.
    if (m_image.biBitCount == 1 && count == 64) {
        std::memcpy(&word, m_image.Row(row) + x0 / 8, sizeof word);
        return FromBigEndian(word);
    }
    if (m_image.biBitCount == 1) {
        // Index 0 is black, 1 white: the stored bits are the answer.
        const std::uint8_t* bytes = m_image.Row(row) + x0 / 8;
        // Only whole bytes are copied, e.g. count 20 takes 3 bytes at shifts 56, 48 and 40; the
        // mask below clears the 4 extra bits.
        for (int i = 0; i < (count + 7) / 8; ++i)
            word |= std::uint64_t{bytes[i]} << (56 - 8 * i);
    } else {
        // Other depths go through black flags, flipped to white bits.
        std::uint8_t flags[64];
        BlackRow(row, x0, count, flags);
        for (int i = 0; i < count; ++i)
            word |= std::uint64_t{flags[i] ^ 1u} << (63 - i);
    }
    return word & LeadingBits(count);
}

void StoreWhiteBits(std::uint8_t* row, int x0, int count, std::uint64_t white) {
    std::uint8_t* out = row + x0 / 8;
    if (count == 64) {
        const std::uint64_t word = FromBigEndian(white);
        std::memcpy(out, &word, sizeof word);
        return;
    }
    // Each byte is written whole, so pixels past count in the last byte become 0.
    for (int i = 0; i < (count + 7) / 8; ++i)
        out[i] = static_cast<std::uint8_t>(white >> (56 - 8 * i));
}

std::vector<Pattern> ColumnPatterns(const CMatrix& matrix) {
    std::vector<Pattern> patterns(static_cast<std::size_t>(matrix.GetCols()), 0);
    for (int p = 0; p < matrix.GetRows(); ++p) {
        const std::uint8_t* row = matrix.RowData(p);
        for (std::size_t j = 0; j < patterns.size(); ++j)
            if (row[j] != 0)
                patterns[j] = static_cast<Pattern>(patterns[j] | (1u << p));
    }
    return patterns;
}

} // namespace lumisplit
