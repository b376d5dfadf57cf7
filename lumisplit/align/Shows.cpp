/*
 * Measures whether two overlapping shares show a picture by how unevenly their differing points
 * gather in 4 x 4 cells. DifferenceSpread compares the spread of each cell's part of differing
 * points with the spread that independent points would give. SpreadAboveChance divides that figure
 * by the same one taken at a far, unrelated place whose blocks line up alike.
 */
#include "align/Shows.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace lumisplit::align {

double DifferenceSpread(const BitGrid& a, const BitGrid& b, int dx, int dy) {
    const int left = std::max(0, dx);
    const int top = std::max(0, dy);
    const int across = (std::min(a.Width(), b.Width() + dx) - left) / kShowCell;
    const int down = (std::min(a.Height(), b.Height() + dy) - top) / kShowCell;
    if (across <= 0 || down <= 0 || across * down < 2)
        return 0;
    std::vector<int> black(static_cast<std::size_t>(across));
    double sum = 0, squares = 0;
    constexpr std::uint64_t kCellMask = (std::uint64_t{1} << kShowCell) - 1;
    for (int cy = 0; cy < down; ++cy) {
        std::fill(black.begin(), black.end(), 0);
        for (int y = top + cy * kShowCell; y < top + (cy + 1) * kShowCell; ++y)
            for (int x = 0; x < across * kShowCell; x += 64) {
                const std::uint64_t differ =
                    a.Bits64(y, left + x) ^ b.Bits64(y - dy, left + x - dx);
                // Each 64-bit word covers 16 whole cells. The last word of a row covers only the
                // cells left: with 100 cells across, the word at x = 384 holds 4.
                const int cells = std::min(64, across * kShowCell - x) / kShowCell;
                for (int c = 0; c < cells; ++c)
                    black[static_cast<std::size_t>(x / kShowCell + c)] +=
                        std::popcount((differ >> (c * kShowCell)) & kCellMask);
            }
        for (const int count : black) {
            const double part = count / double(kShowCell * kShowCell);
            sum += part;
            squares += part * part;
        }
    }
    const double cells = double(across) * down;
    const double mean = sum / cells;
    // Sixteen independent points, each differing with chance p, give a part whose variance is p(1
    // - p)/16. At a mean of 0.5 this is 1/64. A mean of 0 or 1 gives 0, and then the function
    // returns 0.
    const double chance = mean * (1 - mean) / (kShowCell * kShowCell);
    if (chance <= 0)
        return 0;
    return (squares / cells - mean * mean) / chance;
}

double SpreadAboveChance(const BitGrid& a, const BitGrid& b, int dx, int dy) {
    const double there = DifferenceSpread(a, b, dx, dy);
    // Half the overlap away, towards the side where more of it lies.
    const auto away = [](int overlap, int at) {
        // With an overlap of 1000, this gives 1000/2/12 = 41 blocks, a step of 492. A dx of 5 then
        // moves to 497.
        const int step = std::max(1, overlap / 2 / kStructurePeriod) * kStructurePeriod;
        return at >= 0 ? at + step : at - step;
    };
    const int overlapX = std::min(a.Width(), b.Width() + dx) - std::max(0, dx);
    const int overlapY = std::min(a.Height(), b.Height() + dy) - std::max(0, dy);
    const double chance = DifferenceSpread(a, b, away(overlapX, dx), away(overlapY, dy));
    return there / std::max(1.0, chance);
}

} // namespace lumisplit::align
