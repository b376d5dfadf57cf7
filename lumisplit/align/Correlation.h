#pragma once
// The coarse search: two signals summed over square cells and cross-
// correlated with FFTs (FFTW, single precision) over every offset at which
// they overlap by enough cells.

#include "align/BitGrid.h"
#include "base/Progress.h"

#include <cstdint>
#include <memory>

namespace lumisplit::align {

// Cells of this many signal points a side, so that the larger signal is at
// most kCoarseCells cells a side.
inline constexpr int kCoarseCells = 1024;
int CellSide(int widestSide);

// The size FFTW transforms quickly (2^a 3^b 5^c 7^d) at least n.
int FftSize(int n);

// The best place of one correlation and how it stands among all places: in
// standard deviations above the mean of the normalised correlation.
struct CoarsePeak {
    int cellX = 0; // the second signal's cell (0, 0) on the first's (cellX, cellY)
    int cellY = 0;
    double best = 0;
    double nextBest = 0; // the best farther than two cells from it
};

class CoarseSearch {
public:
    // The first signal, summed into cells of `cell` points a side, padded for
    // every second signal up to (widthB, heightB) points; minCells: the
    // overlap needed in cells each way.
    CoarseSearch(const BitGrid& a, int cell, int widthB, int heightB, int minCells);
    ~CoarseSearch();
    CoarseSearch(const CoarseSearch&) = delete;
    CoarseSearch& operator=(const CoarseSearch&) = delete;

    // The bytes the arrays of a search of these sizes take.
    static std::uint64_t Bytes(int widthA, int heightA, int widthB, int heightB, int cell);

    // Empty (best == nextBest == 0) when no offset overlaps by minCells.
    CoarsePeak Search(const BitGrid& b) const;

private:
    struct Arrays;
    std::unique_ptr<Arrays> m_arrays;
};

} // namespace lumisplit::align
