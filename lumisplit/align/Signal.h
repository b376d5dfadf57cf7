#pragma once
// The signal two shares are compared by (see Align.h): for each point,
// whether it has the colour of its right-hand neighbour.

#include "align/BitGrid.h"

#include <cstdint>

namespace lumisplit::align {

// One column narrower than the points: bit (x, y) is set where points x and
// x + 1 of row y have one colour.
BitGrid NeighbourSignal(const BitGrid& points);

// Of the pairs where `b`, its top-left on (dx, dy) of `a`, overlaps `a`, how
// many agree, counted on every rowStep-th row of the overlap.
struct Agreement {
    std::uint64_t agree = 0;
    std::uint64_t pairs = 0;
    double Part() const { return pairs == 0 ? 0 : static_cast<double>(agree) / pairs; }
};
Agreement AgreementAt(const BitGrid& a, const BitGrid& b, int dx, int dy, int rowStep);

} // namespace lumisplit::align
