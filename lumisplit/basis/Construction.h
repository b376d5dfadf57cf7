#pragma once
// A scheme's basis pair by the construction its request names, with the
// pair's contrast.

#include "base/Progress.h"
#include "basis/BasisPair.h"
#include "basis/Fraction.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumisplit {

// "classic" or "optimal", on the command line and in JSON.
std::string_view ConstructionToken(Construction construction);
std::optional<Construction> ConstructionFromText(std::string_view text);

struct BuiltPair {
    BasisPair pair;
    // The smallest (h - l) / m over the qualified groups, as the verifier finds it.
    Fraction contrast;
};

// "m = 6, contrast 1/6 (optimal construction)"
std::string FiguresText(std::uint64_t m, Fraction contrast, Construction construction);

// The scheme's pair by the construction, with its contrast. Refused as
// BuildBasisPair and BuildOptimalPair refuse, or when the classic pair fails
// the verifier; stopped as BuildBasisPair stops.
Result<BuiltPair> BuildPairWithContrast(const SchemeRequest& request,
                                        const Progress& progress = {});

} // namespace lumisplit
