#pragma once
// The seven methods behind MakeShares, for shares/ alone: MakeShares has
// checked the job (a basis of 2 to 9 participants and at least one column, a
// secret with pixels, and the covers of the extended methods) before it calls
// one of them. The methods that take whole columns draw from pattern counts,
// the expansion methods from the explicit pair. Each answers the fault that
// refused it, or, told to stop, no share at all.

#include "shares/Shares.h"

namespace lumisplit {

Result<ShareSet> RandomBasisColumn(const SplitJob& job, const PatternCounts& counts,
                                   const KeyedRandom& random, const Progress& progress);
Result<ShareSet> PixelSampling(const SplitJob& job, const PatternCounts& counts,
                               const KeyedRandom& random, const Progress& progress);
Result<ShareSet> ExtendedPreserveSize(const SplitJob& job, const PatternCounts& counts,
                                      const KeyedRandom& random, const Progress& progress);
Result<ShareSet> SquareSubpixelExpansion(const SplitJob& job, const BasisPair& pair,
                                         const KeyedRandom& random, const Progress& progress);
Result<ShareSet> SmallestSquareWithFiller(const SplitJob& job, const BasisPair& pair,
                                          const KeyedRandom& random, const Progress& progress);
Result<ShareSet> SmallestSquareWithoutFiller(const SplitJob& job, const BasisPair& pair,
                                             const KeyedRandom& random, const Progress& progress);
Result<ShareSet> ExtendedPreserveDetail(const SplitJob& job, const BasisPair& pair,
                                        const KeyedRandom& random, const Progress& progress);

} // namespace lumisplit
