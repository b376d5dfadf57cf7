#pragma once
// The seven methods behind MakeShares, for shares/ alone: MakeShares has
// checked the job (a basis pair of 2 to 9 rows and at least one column, a
// secret with pixels, and the covers of the extended methods) before it calls
// one of them.

#include "shares/Shares.h"

namespace lumisplit {

std::optional<ShareSet> RandomBasisColumn(const SplitJob& job, RandomSource& random,
                                          const Progress& progress);
std::optional<ShareSet> PixelSampling(const SplitJob& job, RandomSource& random,
                                      const Progress& progress);
std::optional<ShareSet> SquareSubpixelExpansion(const SplitJob& job, RandomSource& random,
                                                const Progress& progress);
std::optional<ShareSet> SmallestSquareWithFiller(const SplitJob& job, RandomSource& random,
                                                 const Progress& progress);
std::optional<ShareSet> SmallestSquareWithoutFiller(const SplitJob& job, RandomSource& random,
                                                    const Progress& progress);
std::optional<ShareSet> ExtendedPreserveSize(const SplitJob& job, RandomSource& random,
                                             const Progress& progress);
std::optional<ShareSet> ExtendedPreserveDetail(const SplitJob& job, RandomSource& random,
                                               const Progress& progress);

} // namespace lumisplit
