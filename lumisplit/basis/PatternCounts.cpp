#include "basis/PatternCounts.h"

#include "basis/Construction.h"

#include <map>

namespace lumisplit {

namespace {

std::vector<PatternCount> CountColumns(const CMatrix& matrix) {
    std::map<std::uint16_t, std::uint64_t> counts;
    for (int c = 0; c < matrix.GetCols(); ++c) {
        std::uint16_t pattern = 0;
        for (int r = 0; r < matrix.GetRows(); ++r)
            if (matrix.GetAt(r, c) != 0)
                pattern = static_cast<std::uint16_t>(pattern | (1u << r));
        ++counts[pattern];
    }
    std::vector<PatternCount> out;
    out.reserve(counts.size());
    for (const auto& [pattern, count] : counts)
        out.push_back({pattern, count});
    return out;
}

} // namespace

PatternCounts CountPatterns(const BasisPair& pair) {
    return {.n = pair.S0.GetRows(),
            .m = static_cast<std::uint64_t>(pair.S0.GetCols()),
            .white = CountColumns(pair.S0),
            .black = CountColumns(pair.S1)};
}

std::optional<BuiltCounts> BuildPatternCounts(const SchemeRequest& request,
                                              const Progress& progress) {
    std::optional<BuiltPair> built = BuildPairWithContrast(request, progress);
    if (!built)
        return std::nullopt;
    return BuiltCounts{CountPatterns(built->pair), built->contrast};
}

std::optional<std::uint64_t> PairColumnCount(const SchemeRequest&) {
    return std::nullopt;
}

} // namespace lumisplit
