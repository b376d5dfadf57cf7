#include "shares/WideColumns.h"

#include "shares/PackedShares.h"
#include "shares/RowBlocks.h"
#include "shares/ShareChecks.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace lumisplit {

namespace {

// The common factor of one-digit counts (the same proportions, fewer
// columns to draw from); longer counts are drawn as they are.
std::uint64_t CommonFactor(const WeightCounts& counts) {
    std::uint64_t factor = 0;
    if (counts.m.size() == 1)
        for (const auto* side : {&counts.white, &counts.black})
            for (const Digits& count : *side)
                factor = std::gcd(factor, count.back());
    return factor == 0 ? 1 : factor;
}

__extension__ using Wide = unsigned __int128;

// The running sums of a side, n + 1 of m's digits each, flat.
std::vector<std::uint64_t> Ends(const std::vector<Digits>& side, std::uint64_t divisor) {
    const std::size_t digits = side.front().size();
    std::vector<std::uint64_t> ends;
    Digits end(digits, 0);
    for (const Digits& count : side) {
        unsigned carry = 0;
        for (std::size_t j = digits; j-- > 0;) {
            const std::uint64_t add = digits == 1 ? count[j] / divisor : count[j];
            const Wide sum = static_cast<Wide>(end[j]) + add + carry;
            end[j] = static_cast<std::uint64_t>(sum);
            carry = static_cast<unsigned>(sum >> 64);
        }
        ends.insert(ends.end(), end.begin(), end.end());
    }
    return ends;
}

// Bits per draw below at most 64 participants: Lemire's multiply-and-reject
// on a byte rejects fewer than one try in five, and takes half the
// keystream of 16-bit tries.
constexpr unsigned kLane = 8;

constexpr int kWordPixels = 64;

} // namespace

WeightedColumns::WeightedColumns(const WeightCounts& counts)
    : m_n(counts.n), m_digits(counts.m.size()),
      m_topMask(~std::uint64_t{0} >> std::countl_zero(counts.m.front())),
      m_ends{Ends(counts.white, CommonFactor(counts)), Ends(counts.black, CommonFactor(counts))},
      m_column(m_digits == 1 ? counts.m.front() / CommonFactor(counts) : 1), m_least(m_digits),
      m_most(m_digits), m_participants(static_cast<std::size_t>(counts.n)) {
    std::iota(m_participants.begin(), m_participants.end(), std::uint8_t{0});
    for (int side = 0; side < 2; ++side)
        for (std::size_t i = 0; i < m_ends[side].size(); i += m_digits)
            m_tops[side].push_back(m_ends[side][i]);
    for (int bound = 0; bound <= m_n; ++bound)
        m_rejectBelow.push_back(static_cast<std::uint8_t>(
            bound == 0 ? 0 : (1u << kLane) % static_cast<unsigned>(bound)));
}

std::uint64_t WeightedColumns::Draw(bool black, ChaChaStream& stream) {
    const int weight = Weight(black, stream);
    // The smaller of the black and the white participants is drawn.
    const std::uint64_t all = m_n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << m_n) - 1;
    if (2 * weight > m_n)
        return ~Subset(m_n - weight, stream) & all;
    return Subset(weight, stream);
}

// The weight whose run of columns holds a uniform draw below m. A longer m
// is drawn a digit at a time, leading digit first (within m's bit length, so
// that fewer than half the draws are past m and drawn again): once every
// number that the digits so far can start lies in one run, the rest cannot
// change the weight, and is not drawn.
int WeightedColumns::Weight(bool black, ChaChaStream& stream) {
    const std::vector<std::uint64_t>& ends = m_ends[black ? 1 : 0];
    const auto ends0 = ends.begin();
    const auto runs = static_cast<int>(ends.size() / m_digits); // n + 1
    if (m_digits == 1)
        return static_cast<int>(std::upper_bound(ends0, ends.end(), m_column.Next(stream)) - ends0);
    // The number of ends at or below v: the run that holds v (n + 1: past m).
    auto runOf = [&](const Digits& v) {
        int low = 0, high = runs;
        while (low < high) {
            const int mid = (low + high) / 2;
            const auto end =
                ends0 + static_cast<std::ptrdiff_t>(mid) * static_cast<std::ptrdiff_t>(m_digits);
            if (std::lexicographical_compare(v.begin(), v.end(), end,
                                             end + static_cast<std::ptrdiff_t>(m_digits)))
                high = mid;
            else
                low = mid + 1;
        }
        return low;
    };
    const std::vector<std::uint64_t>& tops = m_tops[black ? 1 : 0];
    for (;;) {
        // Mostly the leading digit decides: no end starts with it.
        const std::uint64_t top = stream.Word() & m_topMask;
        const auto below = std::upper_bound(tops.begin(), tops.end(), top) - tops.begin();
        if (below == 0 || tops[static_cast<std::size_t>(below - 1)] != top) {
            if (below < runs)
                return static_cast<int>(below);
            continue; // past m: drawn again
        }
        for (std::size_t j = 0; j < m_digits; ++j) {
            const std::uint64_t digit = j == 0 ? top : stream.Word();
            m_least[j] = m_most[j] = digit;
            for (std::size_t rest = j + 1; rest < m_digits; ++rest) {
                m_least[rest] = 0;
                m_most[rest] = ~std::uint64_t{0};
            }
            const int run = runOf(m_least);
            if (run == runOf(m_most)) {
                if (run < runs)
                    return run;
                break; // past m: drawn again
            }
        }
    }
}

// A partial Fisher-Yates shuffle: the first `weight` places of a uniformly
// random order of the participants (from any starting order).
std::uint64_t WeightedColumns::Subset(int weight, ChaChaStream& stream) {
    std::uint64_t pattern = 0;
    for (int i = 0; i < weight; ++i) {
        const auto left = static_cast<unsigned>(m_n - i);
        const std::size_t j = static_cast<std::size_t>(i) + Below(left, stream);
        std::swap(m_participants[static_cast<std::size_t>(i)], m_participants[j]);
        pattern |= std::uint64_t{1} << m_participants[static_cast<std::size_t>(i)];
    }
    return pattern;
}

std::uint64_t WeightedColumns::Below(unsigned bound, ChaChaStream& stream) {
    const std::uint64_t threshold = m_rejectBelow[bound];
    for (;;) {
        if (m_poolBits < kLane) {
            m_pool = stream.Word();
            m_poolBits = 64;
        }
        const std::uint64_t x = m_pool & ((std::uint64_t{1} << kLane) - 1);
        m_pool >>= kLane;
        m_poolBits -= kLane;
        const std::uint64_t product = x * bound;
        if ((product & ((std::uint64_t{1} << kLane) - 1)) >= threshold)
            return product >> kLane;
    }
}

Result<ShareSet> WideRandomColumn(const SplitJob& job, const WeightCounts& counts,
                                  const KeyedRandom& random, const Progress& progress) {
    const int n = counts.n;
    const CBmpImage& secret = job.secret;
    Result<ShareSet> shares = MakeBlankShares(n, static_cast<std::uint64_t>(secret.Width()),
                                              static_cast<std::uint64_t>(secret.Height()));
    if (!shares)
        return shares;
    const SecretReader reader(secret);
    const int width = secret.Width();
    const bool laid = ForEachRowBlock(
        static_cast<std::uint64_t>(secret.Height()), job.threads, progress,
        [&](std::uint64_t block, std::uint64_t first, std::uint64_t end) {
            ChaChaStream stream = random.Stream(block);
            WeightedColumns columns(counts);
            std::vector<std::uint64_t> black(static_cast<std::size_t>(n));
            for (auto y = static_cast<int>(first); y < static_cast<int>(end); ++y)
                for (int x0 = 0; x0 < width; x0 += kWordPixels) {
                    const int count = std::min(kWordPixels, width - x0);
                    const std::uint64_t inRow = LeadingBits(count);
                    const std::uint64_t dark = ~reader.WhiteBits(y, x0, count) & inRow;
                    std::fill(black.begin(), black.end(), 0);
                    for (int i = 0; i < count; ++i) {
                        const std::uint64_t bit = std::uint64_t{1} << (63 - i);
                        for (std::uint64_t c = columns.Draw((dark & bit) != 0, stream); c != 0;
                             c &= c - 1)
                            black[static_cast<std::size_t>(std::countr_zero(c))] |= bit;
                    }
                    for (int p = 0; p < n; ++p)
                        StoreWhiteBits((*shares)[static_cast<std::size_t>(p)].Row(y), x0, count,
                                       ~black[static_cast<std::size_t>(p)] & inRow);
                }
            return true;
        });
    if (!laid)
        return ShareSet(); // stopped: the half-made shares go
    return shares;
}

} // namespace lumisplit
