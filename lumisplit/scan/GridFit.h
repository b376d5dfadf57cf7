#pragma once
// The module grid along one side of a rectified share: where its first
// module starts, how far apart the modules are and how many there are.
// Found from where the picture's edges fall: between modules, never inside one.

#include <optional>
#include <vector>

namespace lumisplit::scan {

struct AxisGrid {
    double start = 0; // the first module's near edge
    double pitch = 0; // one module
    int count = 0;
};

struct AxisHints {
    double length = 0;   // between the two marks' centres
    double offset = 0;   // from a mark's centre to the picture's edge, about
    double pitchLow = 0; // the range the module may lie in
    double pitchHigh = 0;
    std::optional<int> count; // known beforehand (the set's description)
};

// edges[i]: how strongly the picture changes between positions i and i + 1
// along the axis, summed across it. The grid lies centred between the marks,
// as the sheets print it. Empty when no grid stands out from the picture.
std::optional<AxisGrid> FitAxis(const std::vector<double>& edges, const AxisHints& hints);

} // namespace lumisplit::scan
