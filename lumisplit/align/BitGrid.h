#pragma once
// A black-and-white picture as packed bits, top row first (y grows
// downwards), one bit per pixel, 1 for black: the form in which shares are
// compared, turned and flipped while they are aligned.

#include "base/Failure.h"
#include "imaging/BmpImage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumisplit::align {

class BitGrid {
public:
    BitGrid() = default;
    // A white grid; the caller has weighed its size (GridBytes) beforehand.
    BitGrid(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::size_t WordsPerRow() const { return m_words; }

    bool Black(int x, int y) const {
        return ((Row(y)[static_cast<std::size_t>(x) >> 6] >> (x & 63)) & 1) != 0;
    }
    void SetBlack(int x, int y) {
        Row(y)[static_cast<std::size_t>(x) >> 6] |= std::uint64_t{1} << (x & 63);
    }
    // Row y's words: pixel x is bit x % 64 of word x / 64; bits past the
    // width are 0.
    const std::uint64_t* Row(int y) const {
        return m_bits.data() + static_cast<std::size_t>(y) * m_words;
    }
    std::uint64_t* Row(int y) { return m_bits.data() + static_cast<std::size_t>(y) * m_words; }

    // 64 pixels of row y from pixel x on (x may be negative): bit i is pixel
    // x + i, 0 outside the row.
    std::uint64_t Bits64(int y, int x) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::size_t m_words = 0;
    std::vector<std::uint64_t> m_bits;
};

// Bytes a width x height grid takes.
std::uint64_t GridBytes(std::uint64_t width, std::uint64_t height);

// The picture's pixels at any BMP depth (value 0 black, as everywhere).
BitGrid GridOf(const CBmpImage& picture);

// The grid as a 1-bit picture (white where the grid is white).
Result<CBmpImage> PictureOf(const BitGrid& grid);

// How a share may lie on another: as it is, turned clockwise by quarter
// turns, or mirrored left to right first and then turned.
enum class Orientation {
    kAsIs,
    kTurn90,
    kTurn180,
    kTurn270,
    kFlip,
    kFlipTurn90,
    kFlipTurn180,
    kFlipTurn270
};

BitGrid Oriented(const BitGrid& grid, Orientation orientation);

} // namespace lumisplit::align
