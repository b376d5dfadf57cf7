#pragma once
// The table that compares the two constructions, m and the contrast, for the
// threshold schemes.

#include "basis/Construction.h"

#include <ostream>

namespace lumisplit::cli {

// A Markdown table of m and the contrast of the classic and the optimal
// construction for every (k,n), 2 <= k <= n <= largestN (at most 64; beyond
// 9 as the random basis column method draws them: columns by weight, "-"
// where the classic counts do not fit in 64 bits). False when a pair the
// table needs could not be built (printed) or out fails.
bool PrintContrastTable(std::ostream& out, int largestN);

} // namespace lumisplit::cli
