/*
 * Checks a split job and dispatches it to its construction method. MakeShares first refuses an
 * unknown method, then takes one of two paths. Wide weight counts go straight to WideRandomColumn.
 * Counts or a pair are checked, followed by the secret, the key and the covers, and Run then picks
 * the counts routine or the pair routine; a given key share is put into the result last.
 */
#include "shares/Shares.h"

#include "random/RandomSource.h"
#include "shares/KeyedMethods.h"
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
        // Run calls this only for methods that use pattern counts, so the default case is the
        // extended size-preserving method.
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

// The method on the job's columns, checked.
Result<ShareSet> Run(const SplitJob& job, const KeyedRandom& random, const Progress& progress) {
    const auto* given = std::get_if<std::reference_wrapper<const PatternCounts>>(&job.basis);
    if (UsesPatternCounts(job.method)) {
        // A pair given to a counts method is reduced here to its per-pattern column counts.
        const PatternCounts counts =
            given != nullptr ? given->get() : CountPatterns(std::get<1>(job.basis).get());
        // Key pixels are checked against the counts only for random basis column; other methods
        // get only CheckKey in MakeShares.
        if (job.key && job.method == kRandomBasisColumn)
            if (Outcome pixels = CheckKeyPixels(job, counts); !pixels)
                return std::move(pixels).fault();
        return RunOnCounts(job, counts, random, progress);
    }
    // Weight counts never reach Run, so the basis here is either counts or a pair; counts given to
    // an expansion method are a caller error, thrown rather than answered as a fault.
    if (given != nullptr)
        throw std::invalid_argument("the expansion methods lay out the explicit basis pair");
    return RunOnPair(job, std::get<1>(job.basis).get(), random, progress);
}

bool KnownMethod(Method method) {
    // The check holds only while the methods are numbered contiguously from random basis column to
    // extended preserve detail.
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
        // A key is refused only after the weights pass, so an invalid scheme reports itself first.
        if (job.key) // drawn by weight classes, not by columns a key's pixel could condition
            return MakeFault(Failure::kSplitKeyMethod, {std::string(TermOf(job.method).token)});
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
    // n comes from the counts or from the pair's rows, and both were already checked to lie
    // between 2 and 9.
    const int n = fromCounts ? given->get().n : std::get<1>(job.basis).get().S0.GetRows();
    if (job.key) {
        const std::uint64_t m =
            fromCounts ? given->get().m
                       : static_cast<std::uint64_t>(std::get<1>(job.basis).get().S0.GetCols());
        if (Outcome key = CheckKey(job, n, m); !key)
            return std::move(key).fault();
    }
    if (UsesCovers(job.method))
        if (Outcome covers = CheckCovers(job.covers, job.coverNames, n, job.secret); !covers)
            return std::move(covers).fault();
    Result<ShareSet> shares = Run(job, random, progress);
    // A stopped method answers an empty set, and no key is put into it.
    if (job.key && shares && !shares->empty())
        if (Outcome put = PutKey(*shares, *job.key); !put)
            return std::move(put).fault();
    return shares;
}

} // namespace lumisplit
