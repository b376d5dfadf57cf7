#pragma once
// Which groups of participants a scheme lets see the secret: what both
// constructions build for, the verifier checks and the figures of every group
// read. A group is a subset code: bit j set when participant j + 1 belongs to it.

#include "base/Failure.h"
#include "basis/Matrix.h"
#include "basis/SchemeRequest.h"

#include <optional>
#include <string>
#include <vector>

namespace lumisplit {

// Closed under adding participants; the empty group is not qualified.
struct AccessStructure {
    int n = 0;
    std::vector<bool> qualified;  // by subset code, 2^n groups
    std::string name;             // "(3,4)" or "the general access structure {1,2};{2,3}"
    std::optional<int> threshold; // k of a threshold scheme
};

// The structure the request stands for: (2,2), (2,n), (n,n), (k,n), or
// general with its minimal qualified sets; refused with RequestRefusal's fault.
Result<AccessStructure> SchemeStructure(const SchemeRequest& request);

// The structure of a request already accepted (a pair was built for it):
// not checked again.
AccessStructure AcceptedStructure(const SchemeRequest& request);

} // namespace lumisplit
