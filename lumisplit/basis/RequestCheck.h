#pragma once
// The refusals of a request that its parameters alone decide (not its size),
// made once for every way of building the pair: the classic and the optimal
// construction, as explicit matrices or as the counts of their columns.

#include "base/Failure.h"
#include "basis/SchemeRequest.h"

#include <optional>

namespace lumisplit {

// The refusal as a value, so that a caller that only asks
// (how large would the pair be?) can stay silent: an unknown scheme, n out of range (the (2,2)
// scheme ignores n), k out of range for (k,n), or for general a table of qualified sets that is
// empty or not n columns of 0 and 1 with a member in every row.
std::optional<Fault> RequestRefusal(const SchemeRequest& request);

} // namespace lumisplit
