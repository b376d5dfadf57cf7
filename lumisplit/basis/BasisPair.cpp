#include "basis/BasisPair.h"

#include "base/Limits.h"
#include "base/Report.h"
#include "basis/Elementary.h"
#include "basis/General.h"
#include "basis/RemoveCommonCols.h"
#include "basis/RequestCheck.h"
#include "basis/Threshold.h"

#include <cstdint>
#include <string>

namespace lumisplit {

namespace {

// The large constructions in four steps: the table they start from (D, or F
// and A), S0, S1, and the removal of common columns. Done() answers false
// once the build is to stop.
class Steps {
public:
    explicit Steps(const Progress& progress) : m_progress(progress) {}
    bool Done() {
        ++m_done;
        return !m_progress || m_progress(m_done, kTotal);
    }

private:
    static constexpr std::uint64_t kTotal = 4;
    const Progress& m_progress;
    std::uint64_t m_done = 0;
};

std::optional<BasisPair> BuildKN(int n, int k, Steps& steps) {
    const std::optional<std::uint64_t> subpixels = KNSubpixelCount(n, k);
    if (!subpixels) {
        Report(Failure::kBasisKNUncountable, {std::to_string(n), std::to_string(k)});
        return std::nullopt;
    }
    if (*subpixels > SubpixelLimit(n)) {
        Report(Failure::kBasisKNTooLarge,
               {std::to_string(n), std::to_string(k), std::to_string(*subpixels),
                std::to_string(SubpixelLimit(n))});
        return std::nullopt;
    }
    const int N = (n + k - 1) / k * k;
    const CMatrix D = DistributionMatrix(N, k);
    if (!steps.Done())
        return std::nullopt;
    BasisPair pair;
    pair.S0 = BasisKNS0(D, k, n);
    if (!steps.Done())
        return std::nullopt;
    pair.S1 = BasisKNS1(D, k, n);
    if (!steps.Done())
        return std::nullopt;
    RemoveCommonCols(pair.S1, pair.S0);
    if (!steps.Done())
        return std::nullopt;
    return pair;
}

std::optional<BasisPair> BuildGeneral(int n, const CMatrix* Q, Steps& steps) {
    // An empty selection, whatever width its table has: no group is qualified.
    const CMatrix none(0, n);
    const CMatrix F = MaximalForbiddenSets(Q->GetRows() > 0 ? *Q : none, n);
    const int t = F.GetRows();
    // 2^(t-1) columns; t reaches 126 for n = 9 (every 4 of 9 maximal forbidden).
    if (t > 31 || (std::uint64_t{1} << (t - 1)) > SubpixelLimit(n)) {
        Report(
            Failure::kBasisGeneralTooLarge,
            {std::to_string(n), std::to_string(t),
             t <= 64 ? std::to_string(std::uint64_t{1} << (t - 1)) : "2^" + std::to_string(t - 1),
             std::to_string(SubpixelLimit(n))});
        return std::nullopt;
    }
    const CMatrix A = CumulativeArray(F);
    if (!steps.Done())
        return std::nullopt;
    BasisPair pair;
    pair.S0 = GeneralBasisS0(A, n);
    if (!steps.Done())
        return std::nullopt;
    pair.S1 = GeneralBasisS1(A, n);
    if (!steps.Done())
        return std::nullopt;
    RemoveCommonCols(pair.S1, pair.S0);
    if (!steps.Done())
        return std::nullopt;
    return pair;
}

} // namespace

std::optional<BasisPair> BuildBasisPair(const SchemeRequest& request, const Progress& progress) {
    const int scheme = request.scheme;
    const int n = request.n;
    const int k = request.k;
    const CMatrix* qualifiedSets = &request.qualifiedSets;
    Steps steps(progress);
    if (const std::optional<Refusal> refusal = ClassicRequestRefusal(request)) {
        Report(*refusal);
        return std::nullopt;
    }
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
    std::optional<BasisPair> pair = BuildGeneral(n, qualifiedSets, steps);
    // Only an empty selection leaves no column: every other one has a group
    // that sees one more black subpixel in S1.
    if (pair && pair->S0.GetCols() == 0) {
        Report(Failure::kBasisNoQualifiedSet);
        return std::nullopt;
    }
    return pair;
}

} // namespace lumisplit
