#include "align/Modules.h"

#include <algorithm>
#include <numeric>

namespace lumisplit::align {

namespace {

// Rows or columns looked at: enough to see a large share's structure, few
// enough to cost little.
constexpr int kSampledLines = 256;

// The gcd of the lengths between colour changes along one line, and the
// first change's place; gcd 0 while no two changes were seen.
struct Changes {
    int gcd = 0;
    int first = -1;

    template <class Colour> void Walk(int length, Colour colour) {
        int last = -1;
        for (int i = 1; i < length && gcd != 1; ++i) {
            if (colour(i) == colour(i - 1))
                continue;
            if (first < 0)
                first = i;
            if (last >= 0)
                gcd = std::gcd(gcd, i - last);
            last = i;
        }
    }
};

int Step(int lines) {
    return std::max(1, lines / kSampledLines);
}

} // namespace

ModuleSize ModuleOf(const BitGrid& grid) {
    Changes across, down;
    for (int y = 0; y < grid.Height() && across.gcd != 1; y += Step(grid.Height()))
        across.Walk(grid.Width(), [&](int x) { return grid.Black(x, y); });
    for (int x = 0; x < grid.Width() && down.gcd != 1; x += Step(grid.Width()))
        down.Walk(grid.Height(), [&](int y) { return grid.Black(x, y); });
    ModuleSize module;
    module.side = std::max(1, std::gcd(across.gcd, down.gcd));
    module.left = across.first < 0 ? 0 : across.first % module.side;
    module.top = down.first < 0 ? 0 : down.first % module.side;
    return module;
}

BitGrid Modules(const BitGrid& grid, const ModuleSize& module) {
    if (module.side == 1)
        return grid;
    const int width = (grid.Width() - module.left) / module.side;
    const int height = (grid.Height() - module.top) / module.side;
    BitGrid points(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (grid.Black(module.left + x * module.side, module.top + y * module.side))
                points.SetBlack(x, y);
    return points;
}

} // namespace lumisplit::align
