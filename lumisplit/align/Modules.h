#pragma once
// The module of a share: the side of the square of pixels that each of its
// random points was enlarged to (1 for a share as split, 3 when every point
// became 3 x 3 pixels), and where the first whole module begins.

#include "align/BitGrid.h"

namespace lumisplit::align {

struct ModuleSize {
    int side = 1;
    int left = 0; // the first pixel column of a whole module, below side
    int top = 0;
};

// Found from the lengths between colour changes along rows and columns (a
// sample of them in a large share): every length is a multiple of the
// module's side, and a share of random points has lengths of 1 wherever it
// was not enlarged. A grid without any change is of side 1.
ModuleSize ModuleOf(const BitGrid& grid);

// One point per whole module (its top-left pixel), so that enlarged shares
// are compared point for point.
BitGrid Modules(const BitGrid& grid, const ModuleSize& module);

} // namespace lumisplit::align
