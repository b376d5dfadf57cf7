#pragma once
// The refusals every method shares, and the creation of the blank share set.
// Each check answers its own fault, before anything large is allocated.

#include "shares/Shares.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumisplit {

// S0 and S1 of one shape, 2 to 9 rows, at least one column.
Outcome CheckBasisForSplit(const CMatrix& S0, const CMatrix& S1);

// Counts of 2 to 9 participants and at least one column.
Outcome CheckCountsForSplit(const PatternCounts& counts);

// Weight counts of 2 to kMaxWideParticipants and at least one column, for
// the random basis column method (the only one that draws from them).
Outcome CheckWeightsForSplit(const WeightCounts& counts, Method method);

// The shares that `method` makes with m subpixels from a width x height secret
// within the size budget of Shares.h: asked before the basis pair is built.
Outcome CheckShareSetSize(Method method, int n, std::uint64_t m, std::uint64_t width,
                          std::uint64_t height);

// A secret with at least one pixel; a refusal names the file `name`.
Outcome CheckSecret(const CBmpImage& secret, const std::string& name);

// n cover images, each with pixels and at least as large as the secret; a
// refusal names the cover's file, names[p] for covers[p].
Outcome CheckCovers(const std::vector<CBmpImage>& covers, const std::vector<std::string>& names,
                    int n, const CBmpImage& secret);

// The cover pictures' pixels, from their headers, within kCoverBudgetBytes:
// checked before any cover is read.
Outcome CheckCoverBudget(const std::vector<BmpHeader>& covers);

// n blank shares of width x height, or the fault when
// they would exceed the size budget of Shares.h or cannot be allocated.
Result<ShareSet> MakeBlankShares(int n, std::uint64_t width, std::uint64_t height);

} // namespace lumisplit
