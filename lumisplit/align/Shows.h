#pragma once
// Whether two shares laid at a place show anything, judged by where they
// differ (their XOR). A qualified (2,2) pair differs exactly over the
// secret's black, and any qualified group differs more there than over its
// white: its differences gather in cells, whose share of them varies far more
// than chance makes it vary. A forbidden group differs alike over black and
// white, even where its shares are related point by point (the shares of an
// expansion method's forbidden group are bound within each block by the
// scheme, which the signal of Align.h sees as a match).

#include "align/BitGrid.h"

namespace lumisplit::align {

// Cells of this many points a side are compared.
inline constexpr int kShowCell = 4;

// The variance of the part of each cell's points where the shares differ,
// over the whole cells where `b`, its top-left on (dx, dy) of `a`, overlaps
// `a`, in units of the variance that independent points of the same mean
// would give. 0 without two whole cells or where the shares differ nowhere
// or everywhere.
double DifferenceSpread(const BitGrid& a, const BitGrid& b, int dx, int dy);

// DifferenceSpread at (dx, dy) over that at a place half the overlap away
// and as far from it in blocks of kStructurePeriod points: there the shares
// are not related, but lie with their blocks as at (dx, dy), so the blocks'
// own pattern (rows of a block repeated, subpixels within it bound by the
// scheme) spreads the differences there as much as at (dx, dy) unless the
// secret shows.
inline constexpr int kStructurePeriod = 12;
double SpreadAboveChance(const BitGrid& a, const BitGrid& b, int dx, int dy);

} // namespace lumisplit::align
