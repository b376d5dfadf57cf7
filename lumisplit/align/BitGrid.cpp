/*
 * Converts between BMP pictures and bit grids, reads 64-pixel windows of a row, and turns or flips
 * grids. GridOf and PictureOf reverse the row order and the colour sense: grid bits are 1 for
 * black, 1-bit picture bits 1 for white.
 */
#include "align/BitGrid.h"

#include "imaging/PixelRows.h"

#include <utility>

namespace lumisplit::align {

// Rows are padded to whole 64-bit words, all zero, so a 100-pixel row takes 2 words.
BitGrid::BitGrid(int width, int height)
    : m_width(width), m_height(height), m_words((static_cast<std::size_t>(width) + 63) / 64),
      m_bits(m_words * static_cast<std::size_t>(height)) {}

std::uint64_t BitGrid::Bits64(int y, int x) const {
    if (x >= m_width || x <= -64)
        return 0;
    const std::uint64_t* row = Row(y);
    // For x from -63 to -1, the row's first pixels land at bit -x and the low bits stay 0.
    if (x < 0)
        return row[0] << -x;
    const std::size_t word = static_cast<std::size_t>(x) >> 6;
    const int shift = x & 63;
    std::uint64_t bits = row[word] >> shift;
    // The shift test avoids a 64-bit shift, which C++ leaves undefined; on the last word the
    // missing pixels come from zero padding.
    if (shift != 0 && word + 1 < m_words)
        bits |= row[word + 1] << (64 - shift);
    return bits;
}

std::uint64_t GridBytes(std::uint64_t width, std::uint64_t height) {
    return (width + 63) / 64 * 8 * height;
}

BitGrid GridOf(const CBmpImage& picture) {
    const int width = picture.Width();
    const int height = picture.Height();
    BitGrid grid(width, height);
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        // Stored rows go bottom first.
        BlackFlags(picture.Row(height - 1 - y), picture.biBitCount, 0, flags.size(), flags.data());
        std::uint64_t* row = grid.Row(y);
        for (std::size_t x = 0; x < flags.size(); ++x)
            row[x >> 6] |= std::uint64_t{flags[x]} << (x & 63);
    }
    return grid;
}

Result<CBmpImage> PictureOf(const BitGrid& grid) {
    Result<CBmpImage> made = CBmpImage::Blank(grid.Height(), grid.Width());
    if (!made)
        return made;
    CBmpImage& picture = *made;
    for (int y = 0; y < grid.Height(); ++y) {
        std::uint8_t* row = picture.Row(grid.Height() - 1 - y);
        // Only white pixels are written, as 1 bits most significant first; black ones are left as
        // Blank made them.
        for (int x = 0; x < grid.Width(); ++x)
            if (!grid.Black(x, y))
                row[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
    }
    return made;
}

namespace {

bool Flipped(Orientation orientation) {
    return static_cast<int>(orientation) >= 4;
}
int QuarterTurns(Orientation orientation) {
    return static_cast<int>(orientation) % 4;
}

} // namespace

BitGrid Oriented(const BitGrid& grid, Orientation orientation) {
    if (orientation == Orientation::kAsIs)
        return grid;
    const int w = grid.Width();
    const int h = grid.Height();
    const int turns = QuarterTurns(orientation);
    const bool sideways = turns % 2 == 1;
    BitGrid turned(sideways ? h : w, sideways ? w : h);
    for (int y = 0; y < turned.Height(); ++y)
        for (int x = 0; x < turned.Width(); ++x) {
            // The source pixel that lands on (x, y), turned back first.
            int sx = x, sy = y;
            // Each case maps a target pixel back to its source: for kTurn90 of a 3 x 2 grid,
            // target (0, 0) reads source (0, 1), so the bottom-left pixel goes to the top-left.
            switch (turns) {
            case 1:
                sx = y, sy = h - 1 - x;
                break;
            case 2:
                sx = w - 1 - x, sy = h - 1 - y;
                break;
            case 3:
                sx = w - 1 - y, sy = x;
                break;
            default:
                break;
            }
            // The mirror is undone after the turn, the reverse of flipping first and turning
            // second.
            if (Flipped(orientation))
                sx = w - 1 - sx;
            if (grid.Black(sx, sy))
                turned.SetBlack(x, y);
        }
    return turned;
}

} // namespace lumisplit::align
