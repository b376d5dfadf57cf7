#pragma once
// The basis pair of an access structure, built as the Encrypt command builds it.

#include "base/Failure.h"
#include "base/Limits.h"
#include "base/Progress.h"
#include "basis/Matrix.h"
#include "basis/SchemeRequest.h"

namespace lumisplit {

struct BasisPair {
    CMatrix S0; // white secret pixels
    CMatrix S1; // black secret pixels
};

// S0 and S1 for the request's access structure, after RemoveCommonCols for
// (k,n) and general; request.method is not read. The qualified-sets table is
// read only for kSchemeGeneral. Parameters that cannot be built (out of range,
// or over the size budget) are refused with their fault before anything large
// is allocated. A (k,n) pair is weighed by its m after the removal
// (PairColumnCount), which is all it ever holds; a general one by its 2^(t-1)
// columns before. progress hears the steps of the build (the (k,n) and general
// constructions take seconds at their largest: (9,9) has 92897280 columns);
// told to stop between two steps, it answers Failure::kStopped.
Result<BasisPair> BuildBasisPair(const SchemeRequest& request, const Progress& progress = {});

} // namespace lumisplit
