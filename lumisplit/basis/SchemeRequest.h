#pragma once
// What a front end asks the core for, built the same way by the main window's
// scheme bar and the command line: the access structure, from which
// BuildBasisPair makes the basis pair, and the method that MakeShares runs on
// it. The cover pictures are not part of it: the main window asks for them
// only once the basis pair is built.

#include "base/Vocabulary.h"
#include "basis/Matrix.h"

namespace lumisplit {

// Which construction builds the basis pair: the classic matrices (the
// default, exactly as they always were) or the contrast-optimal ones.
enum class Construction { kClassic, kOptimal };

struct SchemeRequest {
    Scheme scheme = kScheme22;
    int n = 2;             // participants; 2 for the (2,2) scheme
    int k = 2;             // threshold of the (k,n) scheme; read by no other scheme
    CMatrix qualifiedSets; // general only: one row per minimal qualified set, n columns
    Construction construction = Construction::kClassic;
    Method method = kRandomBasisColumn; // for MakeShares; the basis does not depend on it
};

// The (k,n) threshold scheme by the given construction.
inline SchemeRequest ThresholdRequest(int n, int k, Construction construction) {
    SchemeRequest request;
    request.scheme = kSchemeKN;
    request.n = n;
    request.k = k;
    request.construction = construction;
    return request;
}

} // namespace lumisplit
