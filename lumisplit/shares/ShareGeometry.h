#pragma once
// Block sides of the square methods, in exact integer arithmetic (no floating
// square roots, so large pixel expansions cannot round the wrong way).

#include <cstdint>

namespace lumisplit {

// Side of the square block fill: sqrt(m * SmallestSquareMultiplier(m)).
std::uint64_t SquareFillSide(std::uint64_t m);

// Side of the block with filler: the smallest s with s * s >= m.
std::uint64_t FillerSide(std::uint64_t m);

struct ShareSize {
    std::uint64_t width, height; // each saturating at the largest value
};

// The size of each share that `method` makes from a width x height secret with
// m subpixels.
ShareSize ShareDimensions(int method, std::uint64_t m, int n, std::uint64_t width,
                          std::uint64_t height);

// What a share set of n shares made by `method` from a width x height secret
// with m subpixels takes on disk, all files together, in bytes (saturating at
// the largest value). Nothing is allocated: this is asked before the work.
std::uint64_t ShareSetFileBytes(int method, int n, std::uint64_t m, std::uint64_t width,
                                std::uint64_t height);

} // namespace lumisplit
