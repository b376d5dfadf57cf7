/*
 * Builds the basis of a split in one of three forms, chosen by the request. Wide threshold
 * requests get weight counts, whose m and contrast are also kept as text. Methods that use pattern
 * counts get only those counts. Every other method gets the explicit matrix pair. The accessors
 * read n and m from whichever form the variant holds.
 */
#include "shares/SplitBasis.h"

#include "shares/ShareChecks.h"

namespace lumisplit {

int SplitBasis::Participants() const {
    if (const auto* counts = std::get_if<PatternCounts>(&columns))
        return counts->n;
    if (const auto* weights = std::get_if<WeightCounts>(&columns))
        return weights->n;
    // For the explicit pair, participants are the rows of S0 and subpixels are its columns.
    return std::get<BasisPair>(columns).S0.GetRows();
}

std::uint64_t SplitBasis::Subpixels() const {
    if (const auto* counts = std::get_if<PatternCounts>(&columns))
        return counts->m;
    // A weight count m too large for 64 bits reads as 0 here, and its exact value stays in wide.
    if (const auto* weights = std::get_if<WeightCounts>(&columns))
        return NarrowCount(weights->m).value_or(0);
    return static_cast<std::uint64_t>(std::get<BasisPair>(columns).S0.GetCols());
}

SplitColumns SplitBasis::Columns() const {
    if (const auto* counts = std::get_if<PatternCounts>(&columns))
        return std::cref(*counts);
    if (const auto* weights = std::get_if<WeightCounts>(&columns))
        return std::cref(*weights);
    return std::cref(std::get<BasisPair>(columns));
}

Result<SplitBasis> BuildSplitBasis(const SchemeRequest& request, const CBmpImage& secret,
                                   const Progress& progress) {
    if (IsWideRequest(request)) {
        Result<BuiltWeights> built = BuildWeightCounts(request);
        if (!built)
            return std::move(built).fault();
        const WideContrast& contrast = built->contrast;
        SplitBasis basis{std::move(built->counts), {}, {}};
        // Without a numerator the contrast keeps its default, and wide still carries it as text.
        if (contrast.numerator)
            basis.contrast = MakeFraction(*contrast.numerator, *contrast.denominator);
        basis.wide = WideFigures{CountText(std::get<WeightCounts>(basis.columns).m), contrast.text};
        return basis;
    }
    if (UsesPatternCounts(request.method)) {
        Result<BuiltCounts> built = BuildPatternCounts(request, progress);
        if (!built)
            return std::move(built).fault();
        return SplitBasis{std::move(built->counts), built->contrast, std::nullopt};
    }
    // The share-set size is checked before building the pair only when m is known without it;
    // otherwise the pair is built unchecked.
    if (const std::optional<std::uint64_t> m = PairColumnCount(request))
        if (Outcome size = CheckShareSetSize(request.method, request.n, *m,
                                             static_cast<std::uint64_t>(secret.Width()),
                                             static_cast<std::uint64_t>(secret.Height()));
            !size)
            return std::move(size).fault();
    Result<BuiltPair> built = BuildPairWithContrast(request, progress);
    if (!built)
        return std::move(built).fault();
    return SplitBasis{std::move(built->pair), built->contrast, std::nullopt};
}

} // namespace lumisplit
