#pragma once
// BuildBasisPair for the tables of cases, which give the scheme as a number
// and the qualified sets, when there are any, by pointer.

#include "basis/BasisPair.h"

namespace lumisplit::test {

inline Result<BasisPair> BuildBasisPair(int scheme, int n, int k, const CMatrix* qualifiedSets,
                                        const Progress& progress = {}) {
    SchemeRequest request;
    request.scheme = static_cast<Scheme>(scheme);
    request.n = n;
    request.k = k;
    if (qualifiedSets)
        request.qualifiedSets = *qualifiedSets;
    return lumisplit::BuildBasisPair(request, progress);
}

} // namespace lumisplit::test
