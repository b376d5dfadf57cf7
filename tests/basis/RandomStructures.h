#pragma once
// Random general access structures from fixed seeds, for the tests and the
// figures of the optimal construction: the same list on every machine.

#include "basis/AccessStructure.h"
#include "basis/SchemeRequest.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace lumisplit::test {

// Sparse: 2 to 6 minimal sets of 2 to 5 participants; dense: 10 to 40 sets of
// 3 to 5 participants (sets that hold another are dropped by the closure).
enum class Density { kSparse, kDense };

std::string_view DensityName(Density density);

// count structures on n participants drawn from seed.
std::vector<AccessStructure> RandomStructures(int n, Density density, int count,
                                              std::uint64_t seed);

// A general scheme's request whose minimal qualified sets are `sets`
// (participants from 1).
SchemeRequest GeneralRequest(int n, const std::vector<std::vector<int>>& sets,
                             Construction construction = Construction::kClassic);

// The structure with every participant renumbered by place (participant j
// becomes place[j]).
AccessStructure RenumberedStructure(const AccessStructure& s, const std::vector<int>& place);

} // namespace lumisplit::test
