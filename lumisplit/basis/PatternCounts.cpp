/*
 * Turns basis pairs into per-pattern column counts and measures contrast straight from those
 * counts. CountPatterns histograms both matrices of an explicit pair. BuildPatternCounts sends
 * classic requests to ClassicCounts and checks the result with CountsContrast, and sends every
 * other construction to the optimal solver's counts. CountsContrast walks every subset of
 * participants: forbidden subsets must see matching patterns in S0 and S1, and qualified ones give
 * the smallest gap.
 */
#include "basis/PatternCounts.h"

#include "basis/AccessStructure.h"
#include "basis/ClassicCounts.h"
#include "basis/Optimal.h"

#include <cstdint>
#include <limits>

namespace lumisplit {

namespace {

// Only codes that occur are kept, in ascending order because the histogram is walked by index, so
// each count is at least 1.
std::vector<PatternCount> CountColumns(const CMatrix& matrix) {
    const std::vector<std::uint64_t> histogram = CodeHistogram(matrix);
    std::vector<PatternCount> out;
    for (std::size_t code = 0; code < histogram.size(); ++code)
        if (histogram[code] != 0)
            out.push_back({static_cast<std::uint16_t>(code), histogram[code]});
    return out;
}

// The classic pair's counts and contrast, as BuildPairWithContrast checks them.
Result<BuiltCounts> BuildClassicCounts(const SchemeRequest& request, const Progress& progress) {
    std::variant<PatternCounts, Fault> counted = ClassicCounts(request);
    if (Fault* refusal = std::get_if<Fault>(&counted))
        return std::move(*refusal);
    // Progress is asked after the counts and again after their check; a false answer ends with
    // kStopped and no counts.
    if (progress && !progress(1, 2))
        return Fault{Failure::kStopped, {}};
    // The counts were made, so the request was accepted.
    const AccessStructure s = AcceptedStructure(request);
    PatternCounts& counts = std::get<PatternCounts>(counted);
    const std::optional<Fraction> contrast = CountsContrast(counts, s.qualified);
    if (!contrast)
        return MakeFault(Failure::kPairUnverified, {s.name});
    if (progress && !progress(2, 2))
        return Fault{Failure::kStopped, {}};
    return BuiltCounts{std::move(counts), *contrast};
}

} // namespace

PatternCounts CountPatterns(const BasisPair& pair) {
    return {.n = pair.S0.GetRows(),
            .m = static_cast<std::uint64_t>(pair.S0.GetCols()),
            .white = CountColumns(pair.S0),
            .black = CountColumns(pair.S1)};
}

std::optional<Fraction> CountsContrast(const PatternCounts& counts,
                                       const std::vector<bool>& qualified) {
    // There is one entry per subset code, so qualified needs exactly 2^n entries; the bound on m
    // keeps the signed sums of counts within int64 when the counts sum to m.
    const std::size_t groups = std::size_t{1} << counts.n;
    if (counts.m == 0 ||
        counts.m > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ||
        qualified.size() != groups)
        return std::nullopt;
    // What a group sees of a column is the pattern restricted to the group;
    // difference[seen] gathers S1 minus S0 over the patterns that restrict to it.
    std::vector<std::int64_t> difference(groups);
    std::optional<std::int64_t> smallest;
    // Take the (2,2) pair with S0 patterns 0b11 and 0b00, S1 patterns 0b01 and 0b10, and m = 2.
    // Group 0b11 gets difference[0] = 0 - 1, so a gap of 1 and a contrast of 1/2. Group 0b01
    // cancels in every entry, so it passes as forbidden.
    for (std::uint32_t group = 0; group < groups; ++group) {
        std::fill(difference.begin(), difference.end(), 0);
        for (const PatternCount& c : counts.black)
            difference[c.pattern & group] += static_cast<std::int64_t>(c.count);
        for (const PatternCount& c : counts.white)
            difference[c.pattern & group] -= static_cast<std::int64_t>(c.count);
        if (qualified[group]) {
            // h - l: the white columns of S0 the group sees, less those of S1.
            const std::int64_t gap = -difference[0];
            // The empty group always has difference[0] = m - m = 0, so a table that marks it
            // qualified gets no contrast.
            if (gap <= 0)
                return std::nullopt;
            smallest = std::min(smallest.value_or(gap), gap);
            continue;
        }
        // Any restricted pattern seen more often on one side would let this forbidden group tell
        // S0 from S1.
        for (std::int64_t d : difference)
            if (d != 0)
                return std::nullopt;
    }
    if (!smallest)
        return std::nullopt;
    return MakeFraction(*smallest, static_cast<std::int64_t>(counts.m));
}

Result<BuiltCounts> BuildPatternCounts(const SchemeRequest& request, const Progress& progress) {
    if (request.construction == Construction::kClassic)
        return BuildClassicCounts(request, progress);
    Result<AccessStructure> s = SchemeStructure(request);
    if (!s)
        return std::move(s).fault();
    return BuildOptimalCounts(*s);
}

std::optional<std::uint64_t> PairColumnCount(const SchemeRequest& request) {
    if (request.construction != Construction::kClassic)
        return std::nullopt;
    const std::variant<PatternCounts, Fault> counted = ClassicCounts(request);
    if (const PatternCounts* counts = std::get_if<PatternCounts>(&counted))
        return counts->m;
    return std::nullopt;
}

} // namespace lumisplit
