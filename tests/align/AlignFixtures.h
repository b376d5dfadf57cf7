#pragma once
// Shares to align: real (2,2) and (3,3) sets of the split, shifted, enlarged
// and turned as found shares lie.

#include "align/BitGrid.h"
#include "imaging/BmpImage.h"
#include "shares/Shares.h"

#include <cstdint>

namespace lumisplit::test {

// A secret with black text-like bars and a block on white, width x height.
CBmpImage AlignSecret(int width, int height);

// The shares of a set of the split: method 0 (random column, size kept) or
// 2 (square expansion), of the (2,2) scheme (participants 2) or (3,3).
ShareSet SplitForAlign(int method, int participants, const CBmpImage& secret, std::uint64_t seed);

// The share as found: its point (x + dx, y + dy) at (x, y), so that its
// top-left lies on the first share at (dx, dy); where the share does not
// reach, random points. Every point enlarged to module x module pixels
// first.
align::BitGrid Found(const CBmpImage& share, int dx, int dy, int module, std::uint64_t seed);

// The share enlarged, not shifted.
align::BitGrid Enlarged(const CBmpImage& share, int module);

// A picture of random points.
align::BitGrid Noise(int width, int height, std::uint64_t seed);

CBmpImage Picture(const align::BitGrid& grid);

} // namespace lumisplit::test
