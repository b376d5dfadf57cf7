/*
 * Works out the pattern counts of the classic pairs from combinatorics instead of building
 * matrices. The small schemes are written in closed form. (k,n) counts S0 and S1 columns by
 * pattern weight, spreads them over every pattern and subtracts the common part. The general case
 * uses Moebius inversion, whose signed result is already what the removal leaves. Listed turns
 * per-pattern counts into sparse ascending lists, and ClassicCounts picks among these once
 * RequestRefusal passes.
 */
#include "basis/ClassicCounts.h"

#include "basis/AccessStructure.h"
#include "basis/Threshold.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

namespace lumisplit {

namespace {

std::uint32_t AllOf(int n) {
    return (std::uint32_t{1} << n) - 1;
}

// Every pattern of n bits for which count(pattern) is not 0, ascending.
template <class Count> std::vector<PatternCount> Listed(int n, Count count) {
    std::vector<PatternCount> out;
    // Patterns are stored as uint16_t, so n must stay at or below 16.
    for (std::uint32_t pattern = 0; pattern <= AllOf(n); ++pattern)
        if (const std::uint64_t c = count(pattern); c > 0)
            out.push_back({static_cast<std::uint16_t>(pattern), c});
    return out;
}

std::uint64_t Sum(const std::vector<PatternCount>& side) {
    std::uint64_t m = 0;
    for (const PatternCount& c : side)
        m += c.count;
    return m;
}

// Both sides after the removal of common columns; empty when m does not fit.
std::optional<PatternCounts> AfterRemoval(int n, const std::vector<std::uint64_t>& white,
                                          const std::vector<std::uint64_t>& black) {
    PatternCounts counts{.n = n, .m = 0, .white = {}, .black = {}};
    // Each pattern keeps only its excess on the side where it is more frequent: white 5 and black
    // 3 leave white 2, and the pattern drops from the black list.
    counts.white =
        Listed(n, [&](std::uint32_t p) { return white[p] - std::min(white[p], black[p]); });
    counts.black =
        Listed(n, [&](std::uint32_t p) { return black[p] - std::min(white[p], black[p]); });
    // m is summed over the white side only; an overflow empties the whole result.
    for (const PatternCount& c : counts.white)
        if (__builtin_add_overflow(counts.m, c.count, &counts.m))
            return std::nullopt;
    return counts;
}

// (w q)! / (q!)^w: the arrangements of w labels, q places each.
std::optional<std::uint64_t> Arrangements(int w, int q) {
    // With w = 0 nothing is arranged, so the factor is 1 without asking DistributionColumnCount.
    return w == 0 ? std::optional<std::uint64_t>{1} : DistributionColumnCount(w * q, w);
}

std::optional<std::uint64_t> Product(std::initializer_list<std::optional<std::uint64_t>> factors) {
    std::uint64_t product = 1;
    for (const std::optional<std::uint64_t>& f : factors)
        if (!f || __builtin_mul_overflow(product, *f, &product))
            return std::nullopt;
    return product;
}

} // namespace

PatternCounts TwoTwoCounts() {
    return {.n = 2, .m = 2, .white = {{0b00, 1}, {0b11, 1}}, .black = {{0b01, 1}, {0b10, 1}}};
}

PatternCounts TwoOfNCounts(int n) {
    // For n = 4: h = 2, zeros = C(3,2) = 3 and ones = C(3,1) = 3, so m = 6, matching the six
    // weight-2 black patterns of one column each.
    const int h = n / 2;
    const std::uint64_t zeros = *CheckedBinomial(n - 1, h);
    const std::uint64_t ones = *CheckedBinomial(n - 1, h - 1);
    return {.n = n,
            .m = zeros + ones,
            .white = {{0, zeros}, {static_cast<std::uint16_t>(AllOf(n)), ones}},
            .black = Listed(n, [h](std::uint32_t p) { return std::popcount(p) == h ? 1 : 0; })};
}

PatternCounts NOfNCounts(int n) {
    // Each pattern is listed once, white for even weight and black for odd; n = 3 gives four of
    // each and m = 4.
    auto parity = [](unsigned odd) {
        return [odd](std::uint32_t p) { return (std::popcount(p) & 1u) == odd ? 1 : 0; };
    };
    return {.n = n,
            .m = std::uint64_t{1} << (n - 1),
            .white = Listed(n, parity(0)),
            .black = Listed(n, parity(1))};
}

std::optional<ColumnsByWeight> ThresholdColumnsByWeight(int n, int k) {
    // N rounds n up to a multiple of k: n = 5 and k = 2 give N = 6 and q = 3.
    const int N = (n + k - 1) / k * k;
    const int q = N / k;
    ColumnsByWeight byWeight = {std::vector<std::uint64_t>(static_cast<std::size_t>(n) + 1, 0),
                                std::vector<std::uint64_t>(static_cast<std::size_t>(n) + 1, 0)};
    for (int w = 0; w <= k; ++w)
        for (int p = 0; p <= n; ++p) {
            const int rest = w * q - p; // labels of C on the N - n places beyond the participants
            // The leftover labels of C must fit the N - n extra places; when N = n this forces p =
            // w q.
            if (rest < 0 || rest > N - n)
                continue;
            const std::optional<std::uint64_t> columns =
                Product({CheckedBinomial(k, w), CheckedBinomial(N - n, rest), Arrangements(w, q),
                         Arrangements(k - w, q)});
            std::uint64_t& total = byWeight[w % 2][static_cast<std::size_t>(p)];
            if (!columns || __builtin_add_overflow(total, *columns, &total))
                return std::nullopt;
        }
    return byWeight;
}

std::optional<PatternCounts> ThresholdCounts(int n, int k) {
    const std::optional<ColumnsByWeight> byWeight = ThresholdColumnsByWeight(n, k);
    if (!byWeight)
        return std::nullopt;
    std::vector<std::uint64_t> white(std::size_t{1} << n);
    std::vector<std::uint64_t> black(white.size());
    // All patterns of one weight get the same counts, so the per-weight table is spread over every
    // code.
    for (std::uint32_t pattern = 0; pattern < white.size(); ++pattern) {
        const auto weight = static_cast<std::size_t>(std::popcount(pattern));
        white[pattern] = (*byWeight)[0][weight];
        black[pattern] = (*byWeight)[1][weight];
    }
    return AfterRemoval(n, white, black);
}

PatternCounts CumulativeArrayCounts(int n, const std::vector<bool>& qualified) {
    // difference[S] starts as [the participants outside S are qualified] and
    // ends, after the inversion, as S0 - S1 for the pattern S.
    std::vector<std::int64_t> difference(std::size_t{1} << n);
    for (std::uint32_t s = 0; s < difference.size(); ++s)
        difference[s] = qualified[AllOf(n) & ~s] ? 1 : 0;
    // Each pass subtracts along one bit. For n = 2 with only {1,2} qualified, the start [1,0,0,0]
    // becomes [1,-1,-1,1]: white 00 and 11, black 01 and 10, the (2,2) pair.
    for (int bit = 0; bit < n; ++bit)
        for (std::uint32_t s = 0; s < difference.size(); ++s)
            if ((s >> bit & 1u) != 0)
                difference[s] -= difference[s & ~(std::uint32_t{1} << bit)];
    PatternCounts counts{.n = n, .m = 0, .white = {}, .black = {}};
    // Positive differences go white, negative ones go black with their sign flipped, and zero
    // drops the pattern from both lists.
    counts.white = Listed(n, [&](std::uint32_t p) {
        return static_cast<std::uint64_t>(std::max<std::int64_t>(difference[p], 0));
    });
    counts.black = Listed(n, [&](std::uint32_t p) {
        return static_cast<std::uint64_t>(std::max<std::int64_t>(-difference[p], 0));
    });
    counts.m = Sum(counts.white);
    return counts;
}

std::variant<PatternCounts, Fault> ClassicCounts(const SchemeRequest& request) {
    if (std::optional<Fault> refusal = RequestRefusal(request))
        return std::move(*refusal);
    const int n = request.n;
    const int k = request.k;
    switch (request.scheme) {
    case kScheme22:
        return TwoTwoCounts();
    case kScheme2N:
        return TwoOfNCounts(n);
    case kSchemeNN:
        return NOfNCounts(n);
    case kSchemeKN: {
        std::optional<PatternCounts> counts = ThresholdCounts(n, k);
        if (!counts)
            return Fault{Failure::kBasisKNUncountable, {std::to_string(n), std::to_string(k)}};
        return std::move(*counts);
    }
    default:
        break;
    }
    // AcceptedStructure suffices here because RequestRefusal has already passed above.
    return CumulativeArrayCounts(n, AcceptedStructure(request).qualified);
}

} // namespace lumisplit
