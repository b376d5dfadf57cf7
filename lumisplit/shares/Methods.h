#pragma once
// The seven methods behind MakeShares, for shares/ alone: MakeShares has
// checked the job (a basis of 2 to 9 participants and at least one column, a
// secret with pixels, and the covers of the extended methods) before it calls
// one of them. The methods that take whole columns draw from pattern counts,
// the expansion methods from the explicit pair.

#include "shares/Shares.h"

namespace lumisplit {

std::optional<ShareSet> RandomBasisColumn(const SplitJob& job, const PatternCounts& counts,
                                          const KeyedRandom& random, const Progress& progress);
std::optional<ShareSet> PixelSampling(const SplitJob& job, const PatternCounts& counts,
                                      const KeyedRandom& random, const Progress& progress);
std::optional<ShareSet> ExtendedPreserveSize(const SplitJob& job, const PatternCounts& counts,
                                             const KeyedRandom& random, const Progress& progress);
std::optional<ShareSet> SquareSubpixelExpansion(const SplitJob& job, const BasisPair& pair,
                                                const KeyedRandom& random,
                                                const Progress& progress);
std::optional<ShareSet> SmallestSquareWithFiller(const SplitJob& job, const BasisPair& pair,
                                                 const KeyedRandom& random,
                                                 const Progress& progress);
std::optional<ShareSet> SmallestSquareWithoutFiller(const SplitJob& job, const BasisPair& pair,
                                                    const KeyedRandom& random,
                                                    const Progress& progress);
std::optional<ShareSet> ExtendedPreserveDetail(const SplitJob& job, const BasisPair& pair,
                                               const KeyedRandom& random, const Progress& progress);

} // namespace lumisplit
