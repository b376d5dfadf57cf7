/*
 * Turns pattern counts into a per-side lookup from a drawn column index to a pattern, and sets up
 * the lane width, mask and rejection threshold that BoundedDraw::Next uses. ColumnDraw divides
 * every count by their common factor, and ColumnRuns keeps the cumulative run ends of the divided
 * counts.
 */
#include "shares/ColumnDraw.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace lumisplit {

namespace {

std::uint64_t CommonFactor(const PatternCounts& counts) {
    std::uint64_t factor = 0;
    for (const auto* side : {&counts.white, &counts.black})
        for (const PatternCount& entry : *side)
            factor = std::gcd(factor, entry.count);
    // All counts zero give a gcd of 0; answering 1 keeps the divisions defined.
    return factor == 0 ? 1 : factor;
}

} // namespace

ColumnRuns::ColumnRuns(const std::vector<PatternCount>& side, std::uint64_t divisor) {
    std::uint64_t end = 0;
    for (const PatternCount& entry : side) {
        end += entry.count / divisor;
        m_ends.push_back(end);
        m_patterns.push_back(entry.pattern);
    }
}

Pattern ColumnRuns::At(std::uint64_t r) const {
    // The first end above r names the run: ends {1,3} send r=0 to pattern 0, and r=1 or 2 to
    // pattern 1.
    const auto run = std::upper_bound(m_ends.begin(), m_ends.end(), r) - m_ends.begin();
    return m_patterns[static_cast<std::size_t>(run)];
}

std::vector<Pattern> ColumnRuns::Expanded() const {
    std::vector<Pattern> columns;
    columns.reserve(m_ends.empty() ? 0 : m_ends.back());
    std::uint64_t start = 0;
    for (std::size_t i = 0; i < m_ends.size(); ++i) {
        columns.insert(columns.end(), m_ends[i] - start, m_patterns[i]);
        start = m_ends[i];
    }
    return columns;
}

ColumnDraw::ColumnDraw(const PatternCounts& counts)
    : columns(counts.m / CommonFactor(counts)), white(counts.white, CommonFactor(counts)),
      black(counts.black, CommonFactor(counts)) {}

// Bits a lane holds beyond the bound's: fewer waste less keystream, more
// reject less often.
constexpr unsigned kGuardBits = 5;

BoundedDraw::BoundedDraw(std::uint64_t bound)
    : m_bound(bound), m_powerOfTwo(std::has_single_bit(bound)) {
    const auto bits = static_cast<unsigned>(std::bit_width(bound - 1));
    if (m_powerOfTwo) {
        // Bound 1 gives zero bits; a lane of at least 1 keeps Next's shift by lane minus one
        // defined.
        m_lane = std::max(bits, 1u);
        m_laneMask = bound - 1;
        m_threshold = 0;
        return;
    }
    // For example, bound 6 needs 3 bits, so the lane is 8 and the threshold is 256 mod 6, which is
    // 4.
    m_lane = std::min(bits + kGuardBits, 64u);
    m_laneMask = m_lane == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << m_lane) - 1;
    // 2^lane mod bound, without 2^64 itself.
    m_threshold = m_lane == 64 ? (~bound + 1) % bound : (m_laneMask + 1) % bound;
}

} // namespace lumisplit
