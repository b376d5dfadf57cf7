#pragma once
// The basis pair of an access structure, built as the Encrypt command builds it.

#include "base/Limits.h"
#include "base/Progress.h"
#include "base/Vocabulary.h"
#include "basis/Matrix.h"

#include <optional>

namespace lumisplit {

struct BasisPair {
    CMatrix S0; // white secret pixels
    CMatrix S1; // black secret pixels
};

// S0 and S1 for the scheme, after RemoveCommonCols for (k,n) and general.
// qualifiedSets is the minimal-qualified-sets table (one row per set, n columns)
// and is read only for kSchemeGeneral. Parameters that cannot be built (out of
// range, or over the size budget) are refused through Report() before anything
// large is allocated, and the answer is empty.
std::optional<BasisPair> BuildBasisPair(int scheme, int n, int k, const CMatrix* qualifiedSets);
// The same, telling progress in steps of the build (the (k,n) and general
// constructions take seconds at their largest: (9,9) has 92897280 columns).
// Told to stop between two steps, it answers empty without a report.
std::optional<BasisPair> BuildBasisPair(int scheme, int n, int k, const CMatrix* qualifiedSets,
                                        const Progress& progress);

} // namespace lumisplit
