#pragma once
// Which construction builds a scheme's basis pair: the classic matrices (the
// default, exactly as they always were) or the contrast-optimal ones.

#include "base/Progress.h"
#include "basis/BasisPair.h"
#include "basis/Fraction.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumisplit {

enum class Construction { kClassic, kOptimal };

// "classic" or "optimal", on the command line and in JSON.
std::string_view ConstructionToken(Construction construction);
std::optional<Construction> ConstructionFromText(std::string_view text);

struct BuiltPair {
    BasisPair pair;
    // The smallest (h - l) / m over the qualified groups, as the verifier finds it.
    Fraction contrast;
};

// "m = 6, contrast 1/6 (optimal construction)"
std::string FiguresText(const BuiltPair& built, Construction construction);

// The scheme's pair by the construction, with its contrast. Refusals are
// reported as BuildBasisPair and BuildOptimalPair report them.
std::optional<BuiltPair> BuildPairWithContrast(int scheme, int n, int k, const CMatrix* Q,
                                               Construction construction,
                                               const Progress& progress = {});

} // namespace lumisplit
