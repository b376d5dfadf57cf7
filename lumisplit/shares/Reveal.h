#pragma once
// How stacked layers are combined into what a person sees: as transparencies
// (or), as bits (xor: the exact secret of a set whose shares are XORs of one
// random picture and the secret), or cleaned up block by block (clean).

#include "imaging/BmpImage.h"

#include <cstddef>
#include <cstdint>

namespace lumisplit {

enum class Reveal { kOr, kXor, kClean };

// A scheme's block of subpixels, in pixels: what one secret pixel became.
struct RevealBlock {
    int width = 1;
    int height = 1;
};

// One packed 1-bit row of a further layer laid on `out` (1 white, 0 black):
// kOr and kClean black where either is black, kXor black where an odd
// number of the layers so far is black.
void CombineRow(std::uint8_t* out, const std::uint8_t* in, std::size_t bytes, Reveal reveal);

// Each block of the stack (from its top-left corner; blocks cut by the right
// or bottom edge as far as they reach) made all black where every pixel of it
// is black, else all white: what a qualified group's stack of an expansion
// method shows, as clear as its scheme allows. A block of 1 x 1 leaves the
// stack as it is.
void CleanBlocks(CBmpImage& stack, const RevealBlock& block);

} // namespace lumisplit
