#include "basis/BasisPair.h"

#include "base/Limits.h"
#include "basis/ClassicCounts.h"
#include "basis/Elementary.h"
#include "basis/General.h"
#include "basis/RemoveCommonCols.h"
#include "basis/RequestCheck.h"
#include "basis/Threshold.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

namespace lumisplit {

namespace {

// The large constructions in four steps: what they start from (the counts of
// the (k,n) pair, or F and A), S0, S1, and the removal of common columns
// (which the (k,n) construction makes while it writes S0 and S1). Done() answers false
// once the build is to stop, and Stopped() is then the answer.
class Steps {
public:
    explicit Steps(const Progress& progress) : m_progress(progress) {}
    bool Done() {
        ++m_done;
        return !m_progress || m_progress(m_done, kTotal);
    }
    // No code: the build was not refused.
    static Fault Stopped() { return Fault{Failure::kStopped, {}}; }

private:
    static constexpr std::uint64_t kTotal = 4;
    const Progress& m_progress;
    std::uint64_t m_done = 0;
};

// Written straight into the pair after the removal of common columns: its m
// is known beforehand from the counts, and neither D nor the matrices before
// the removal are ever held.
Result<BasisPair> BuildKN(int n, int k, Steps& steps) {
    const std::optional<ColumnsByWeight> before = ThresholdColumnsByWeight(n, k);
    const std::optional<PatternCounts> counts = ThresholdCounts(n, k);
    if (!before || !counts) {
        return MakeFault(Failure::kBasisKNUncountable, {std::to_string(n), std::to_string(k)});
    }
    if (counts->m > SubpixelLimit(n)) {
        return MakeFault(Failure::kBasisKNTooLarge,
                         {std::to_string(n), std::to_string(k), std::to_string(counts->m),
                          std::to_string(SubpixelLimit(n))});
    }
    // The removal takes the smaller count of each pattern from both sides.
    std::vector<std::uint64_t> removed(std::size_t{1} << n);
    for (std::uint32_t pattern = 0; pattern < removed.size(); ++pattern) {
        const auto weight = static_cast<std::size_t>(std::popcount(pattern));
        removed[pattern] = std::min((*before)[0][weight], (*before)[1][weight]);
    }
    const auto m = static_cast<int>(counts->m);
    if (!steps.Done())
        return Steps::Stopped();
    BasisPair pair;
    pair.S0 = BasisKNS0Without(n, k, removed, m);
    if (!steps.Done())
        return Steps::Stopped();
    pair.S1 = BasisKNS1Without(n, k, removed, m);
    if (!steps.Done() || !steps.Done()) // S1, and with it the removal
        return Steps::Stopped();
    return pair;
}

Result<BasisPair> BuildGeneral(int n, const CMatrix& Q, Steps& steps) {
    const CMatrix F = MaximalForbiddenSets(Q, n);
    const int t = F.GetRows();
    // 2^(t-1) columns; t reaches 126 for n = 9 (every 4 of 9 maximal forbidden).
    if (t > 31 || (std::uint64_t{1} << (t - 1)) > SubpixelLimit(n)) {
        return MakeFault(
            Failure::kBasisGeneralTooLarge,
            {std::to_string(n), std::to_string(t),
             t <= 64 ? std::to_string(std::uint64_t{1} << (t - 1)) : "2^" + std::to_string(t - 1),
             std::to_string(SubpixelLimit(n))});
    }
    const CMatrix A = CumulativeArray(F);
    if (!steps.Done())
        return Steps::Stopped();
    BasisPair pair;
    pair.S0 = GeneralBasisS0(A, n);
    if (!steps.Done())
        return Steps::Stopped();
    pair.S1 = GeneralBasisS1(A, n);
    if (!steps.Done())
        return Steps::Stopped();
    RemoveCommonCols(pair.S1, pair.S0);
    if (!steps.Done())
        return Steps::Stopped();
    return pair;
}

} // namespace

Result<BasisPair> BuildBasisPair(const SchemeRequest& request, const Progress& progress) {
    const int scheme = request.scheme;
    const int n = request.n;
    const int k = request.k;
    Steps steps(progress);
    if (std::optional<Fault> refusal = RequestRefusal(request))
        return std::move(*refusal);
    if (scheme == kScheme22)
        return BasisPair{Basis22S0(), Basis22S1()};
    switch (scheme) {
    case kScheme2N:
        return BasisPair{Basis2NS0(n), Basis2NS1(n)};
    case kSchemeNN:
        return BasisPair{BasisNNS0(n), BasisNNS1(n)};
    case kSchemeKN:
        return BuildKN(n, k, steps);
    default:
        break;
    }
    return BuildGeneral(n, request.qualifiedSets, steps);
}

} // namespace lumisplit
