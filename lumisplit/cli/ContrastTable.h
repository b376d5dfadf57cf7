#pragma once
// The table that compares the two constructions, m and the contrast, for the
// threshold schemes.

#include "basis/Construction.h"

#include <ostream>

namespace lumisplit::cli {

// A Markdown table of m and the contrast of the classic and the optimal
// construction for every (k,n), 2 <= k <= n <= 9. Classic pairs too large to
// build quickly show their size before common columns are removed. False
// when a pair the table needs could not be built (printed) or out fails.
bool PrintContrastTable(std::ostream& out);

} // namespace lumisplit::cli
