#pragma once
// The exact values of a vertex that the rational simplex found. GLPK rounds
// them to double, and a value whose denominator runs to millions cannot be
// told from its neighbours once rounded; the vertex itself is exact, though:
// its nonzero values are the one solution of its tight rows, which are
// solved again here in rational arithmetic.

#include "basis/LinearProgram.h"

#include <gmpxx.h>
#include <optional>
#include <vector>

namespace lumisplit {

// One value per variable of lp, whose tight rows must have whole
// coefficients and bounds; empty when they do not, when they do not fix the
// nonzero values (no vertex) or their solution changes a value's sign.
std::optional<std::vector<mpq_class>> ExactVertex(const LinearProgram& lp,
                                                  const LinearProgram::Vertex& vertex);

} // namespace lumisplit
