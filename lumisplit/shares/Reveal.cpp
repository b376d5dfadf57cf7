/*
 * Merges packed 1-bit rows of stacked layers and, for the clean reveal, sets each block of
 * subpixels to one colour: black only where the whole block is black.
 */
#include "shares/Reveal.h"

#include <algorithm>
#include <vector>

namespace lumisplit {

void CombineRow(std::uint8_t* out, const std::uint8_t* in, std::size_t bytes, Reveal reveal) {
    if (reveal == Reveal::kXor)
        for (std::size_t b = 0; b < bytes; ++b)
            out[b] = static_cast<std::uint8_t>(~(out[b] ^ in[b]));
    else
        for (std::size_t b = 0; b < bytes; ++b)
            out[b] &= in[b];
}

void CleanBlocks(CBmpImage& stack, const RevealBlock& block) {
    // A 1 x 1 block would leave every pixel as it is.
    if (block.width <= 1 && block.height <= 1)
        return;
    const int width = stack.Width();
    const int height = stack.Height();
    // One flag per block column, rounded up: width 10 with blocks of 4 gives 3.
    std::vector<std::uint8_t> black(
        static_cast<std::size_t>((width + block.width - 1) / block.width));
    for (int top = 0; top < height; top += block.height) {
        const int bottom = std::min(height, top + block.height);
        // Each band of blocks starts as black; any white pixel clears its block's flag.
        std::fill(black.begin(), black.end(), 1);
        // Pictures are stored bottom row first: picture row y is stored row height - 1 - y.
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* row = stack.Row(height - 1 - y);
            for (int x = 0; x < width; ++x)
                if ((row[x >> 3] >> (7 - (x & 7)) & 1) != 0)
                    black[static_cast<std::size_t>(x / block.width)] = 0;
        }
        // Second pass: the band is rewritten from the flags.
        for (int y = top; y < bottom; ++y) {
            std::uint8_t* row = stack.Row(height - 1 - y);
            for (int x = 0; x < width; ++x) {
                const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
                if (black[static_cast<std::size_t>(x / block.width)] != 0)
                    row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] & ~bit);
                else
                    row[x >> 3] |= bit;
            }
        }
    }
}

} // namespace lumisplit
