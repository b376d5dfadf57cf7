#pragma once
// Drawing basis columns from pattern counts, exactly uniform over the m
// columns of a side: a column index r below m, then the pattern whose run of
// columns holds r. Counts with a common factor draw from m divided by it.

#include "basis/PatternCounts.h"
#include "random/RandomSource.h"
#include "shares/PackedShares.h"

#include <cstdint>
#include <vector>

namespace lumisplit {

// One side's patterns laid end to end: pattern i holds the columns from
// ends[i-1] (0 for the first) up to ends[i].
class ColumnRuns {
public:
    ColumnRuns(const std::vector<PatternCount>& side, std::uint64_t divisor);
    // The pattern of column r, r below the side's (divided) column count.
    Pattern At(std::uint64_t r) const;
    // Every column in turn: the explicit matrix row of patterns.
    std::vector<Pattern> Expanded() const;

private:
    std::vector<std::uint64_t> m_ends;
    std::vector<Pattern> m_patterns;
};

// Both sides of a pair of counts, divided by the largest common factor of
// every count (the same proportions, fewer columns to draw from).
struct ColumnDraw {
    explicit ColumnDraw(const PatternCounts& counts);
    std::uint64_t columns; // to draw below, per side
    ColumnRuns white, black;
};

// A uniform draw below a fixed bound from a stream, with its bit pool in
// registers: Lemire's multiply-and-reject on lanes of a few more bits than
// the bound needs (one rejection in 32 at most), or plain bits for a power
// of two.
class BoundedDraw {
public:
    explicit BoundedDraw(std::uint64_t bound);
    std::uint64_t Next(ChaChaStream& stream) {
        for (;;) {
            if (m_poolBits < m_lane) {
                m_pool = stream.Word();
                m_poolBits = 64;
            }
            const std::uint64_t x = m_pool & m_laneMask;
            m_pool = (m_pool >> (m_lane - 1)) >> 1; // a lane may be the whole word
            m_poolBits -= m_lane;
            if (m_powerOfTwo)
                return x;
            __extension__ using Wide = unsigned __int128;
            const Wide product = static_cast<Wide>(x) * m_bound;
            if ((static_cast<std::uint64_t>(product) & m_laneMask) >= m_threshold)
                return static_cast<std::uint64_t>(product >> m_lane);
        }
    }

private:
    std::uint64_t m_bound;
    unsigned m_lane;           // bits per try
    std::uint64_t m_laneMask;  // the lane's bits
    std::uint64_t m_threshold; // 2^lane mod bound: lower products are rejected
    bool m_powerOfTwo;
    std::uint64_t m_pool = 0;
    unsigned m_poolBits = 0;
};

} // namespace lumisplit
