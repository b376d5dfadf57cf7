#include "shares/Shares.h"

#include "random/RandomSource.h"
#include "shares/Methods.h"
#include "shares/ShareChecks.h"
#include "shares/WideColumns.h"

#include <stdexcept>

namespace lumisplit {

namespace {

Result<ShareSet> RunOnCounts(const SplitJob& job, const PatternCounts& counts,
                             const KeyedRandom& random, const Progress& progress) {
    switch (job.method) {
    case kRandomBasisColumn:
        return RandomBasisColumn(job, counts, random, progress);
    case kPixelSampling:
        return PixelSampling(job, counts, random, progress);
    default:
        return ExtendedPreserveSize(job, counts, random, progress);
    }
}

Result<ShareSet> RunOnPair(const SplitJob& job, const BasisPair& pair, const KeyedRandom& random,
                           const Progress& progress) {
    switch (job.method) {
    case kSquareSubpixelExpansion:
        return SquareSubpixelExpansion(job, pair, random, progress);
    case kSmallestSquareWithFiller:
        return SmallestSquareWithFiller(job, pair, random, progress);
    case kSmallestSquareWithoutFiller:
        return SmallestSquareWithoutFiller(job, pair, random, progress);
    default:
        return ExtendedPreserveDetail(job, pair, random, progress);
    }
}

bool KnownMethod(Method method) {
    return method >= kRandomBasisColumn && method <= kExtendedPreserveDetail;
}

} // namespace

std::string ShareName(int index) {
    return "capa" + std::to_string(index + 1) + ".bmp";
}

Result<ShareSet> MakeShares(const SplitJob& job, const KeyedRandom& random,
                            const Progress& progress) {
    if (!KnownMethod(job.method))
        return MakeFault(Failure::kSplitUnknownMethod, {std::to_string(job.method)});
    if (const auto* weights = std::get_if<std::reference_wrapper<const WeightCounts>>(&job.basis)) {
        if (Outcome basis = CheckWeightsForSplit(weights->get(), job.method); !basis)
            return std::move(basis).fault();
        if (Outcome secret = CheckSecret(job.secret, job.secretName); !secret)
            return std::move(secret).fault();
        return WideRandomColumn(job, weights->get(), random, progress);
    }
    const auto* given = std::get_if<std::reference_wrapper<const PatternCounts>>(&job.basis);
    const bool fromCounts = given != nullptr;
    if (Outcome basis = fromCounts ? CheckCountsForSplit(given->get())
                                   : CheckBasisForSplit(std::get<1>(job.basis).get().S0,
                                                        std::get<1>(job.basis).get().S1);
        !basis)
        return std::move(basis).fault();
    if (Outcome secret = CheckSecret(job.secret, job.secretName); !secret)
        return std::move(secret).fault();
    const int n = fromCounts ? given->get().n : std::get<1>(job.basis).get().S0.GetRows();
    if (UsesCovers(job.method))
        if (Outcome covers = CheckCovers(job.covers, job.coverNames, n, job.secret); !covers)
            return std::move(covers).fault();
    if (UsesPatternCounts(job.method)) {
        if (fromCounts)
            return RunOnCounts(job, given->get(), random, progress);
        return RunOnCounts(job, CountPatterns(std::get<1>(job.basis).get()), random, progress);
    }
    if (fromCounts)
        throw std::invalid_argument("the expansion methods lay out the explicit basis pair");
    return RunOnPair(job, std::get<1>(job.basis).get(), random, progress);
}

} // namespace lumisplit
