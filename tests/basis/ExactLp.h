#pragma once
// An exact rational simplex for the tests: the optimal contrast of a small
// access structure computed without the solver the engine uses and without
// floats, to check the engine's answer against.

#include "basis/Fraction.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lumisplit::test {

// max d over S0, S1 column counts per type (m = 1): every forbidden group
// sees the same white count in S0 and S1, every qualified group at least d
// more in S0. qualified has 2^n flags. Dense, so for n <= 5.
std::optional<Fraction> ExactOptimalContrast(int n, const std::vector<bool>& qualified);

} // namespace lumisplit::test
