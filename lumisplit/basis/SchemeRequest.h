#pragma once
// What a front end asks the core for, built the same way by the main window's
// scheme bar and the command line: the access structure, from which
// BuildBasisPair makes the basis pair, and the method that MakeShares runs on
// it. The cover pictures are not part of it: the main window asks for them
// only once the basis pair is built.

#include "base/Vocabulary.h"
#include "basis/Matrix.h"

namespace lumisplit {

struct SchemeRequest {
    Scheme scheme = kScheme22;
    int n = 2;             // participants; 2 for the (2,2) scheme
    int k = 2;             // threshold of the (k,n) scheme; read by no other scheme
    CMatrix qualifiedSets; // general only: one row per minimal qualified set, n columns
    Method method = kRandomBasisColumn; // for MakeShares; the basis does not depend on it
};

} // namespace lumisplit
