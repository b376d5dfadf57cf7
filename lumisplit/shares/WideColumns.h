#pragma once
// The random basis column method for threshold schemes of up to 64
// participants, drawn from the columns' weights: per pixel a weight w with
// the probability its side gives it, then a uniformly random w-subset of the
// participants, the black ones. Both draws are exact.

#include "basis/ThresholdWeights.h"
#include "random/RandomSource.h"
#include "shares/ColumnDraw.h"
#include "shares/Shares.h"

#include <cstdint>
#include <vector>

namespace lumisplit {

// One pixel's column, a bit per participant (bit p: participant p black).
class WeightedColumns {
public:
    explicit WeightedColumns(const WeightCounts& counts);
    // The column of a black (or white) secret pixel.
    std::uint64_t Draw(bool black, ChaChaStream& stream);

private:
    int Weight(bool black, ChaChaStream& stream);
    std::uint64_t Subset(int weight, ChaChaStream& stream);
    std::uint64_t Below(unsigned bound, ChaChaStream& stream);

    int m_n;
    std::size_t m_digits;                 // of m and of every end
    std::uint64_t m_topMask;              // the bits of m's leading digit
    std::vector<std::uint64_t> m_ends[2]; // white, black: n + 1 ends of m_digits each
    BoundedDraw m_column;                 // below m (divided), for m of one digit
    std::vector<std::uint64_t> m_tops[2]; // each end's leading digit
    Digits m_least, m_most; // the numbers that a longer draw's digits so far may start
    std::vector<std::uint8_t> m_participants; // any order; the draws permute it
    std::vector<std::uint8_t> m_rejectBelow;  // by bound: 2^8 mod bound, worked out once
    std::uint64_t m_pool = 0;                 // bits for the participants' draws
    unsigned m_poolBits = 0;
};

// The shares of the job's secret (method kRandomBasisColumn), a block of rows
// per stream of `random`; none when told to stop.
Result<ShareSet> WideRandomColumn(const SplitJob& job, const WeightCounts& counts,
                                  const KeyedRandom& random, const Progress& progress);

} // namespace lumisplit
