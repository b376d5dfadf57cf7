#pragma once
// The refusals of a classic request that its parameters alone decide (not its
// size), made once for both ways of building the pair: the explicit matrices
// and the counts of their column patterns.

#include "base/Failure.h"
#include "basis/SchemeRequest.h"

#include <optional>
#include <string>
#include <vector>

namespace lumisplit {

// A failure not yet reported, so that a caller that only asks (how large
// would the pair be?) can stay silent.
struct Refusal {
    Failure code = Failure::kNone;
    std::vector<std::string> particulars;
};

void Report(const Refusal& refusal);

// An unknown scheme, n out of range (the (2,2) scheme ignores n), k out of
// range for (k,n), or a table of qualified sets for general that is not n
// columns of 0 and 1 with a member in every row. An empty table passes: it is
// refused once its pair turns out to have no column.
std::optional<Refusal> ClassicRequestRefusal(const SchemeRequest& request);

} // namespace lumisplit
