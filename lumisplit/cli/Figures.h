#pragma once
// The figures of a scheme's basis pair, m and the contrast, as the subcommands
// print them, and the table that compares the two constructions.

#include "basis/Construction.h"

#include <ostream>
#include <string>

namespace lumisplit::cli {

// "m = 6, contrast 1/6 (optimal construction)"
std::string PairFigures(const BuiltPair& built, Construction construction);

// A Markdown table of m and the contrast of the classic and the optimal
// construction for every (k,n), 2 <= k <= n <= 9. Classic pairs too large to
// build quickly show their size before common columns are removed. False
// when a pair the table needs could not be built (reported) or out fails.
bool PrintContrastTable(std::ostream& out);

} // namespace lumisplit::cli
