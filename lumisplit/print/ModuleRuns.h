#pragma once
// A picture's black pixels as few rectangles: horizontal runs, and runs that
// repeat exactly on the rows below merged into one taller rectangle. A printer
// then draws crisp blocks instead of thousands of touching squares whose edges
// it may round differently.

#include "imaging/BmpImage.h"

#include <vector>

namespace lumisplit::print {

// In pixels (modules), row 0 at the top of the picture.
struct ModuleRect {
    int column = 0;
    int row = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ModuleRect&) const = default;
};

// Covers exactly the black pixels, without overlaps, in no particular order.
std::vector<ModuleRect> MergeBlackModules(const CBmpImage& picture);

} // namespace lumisplit::print
