#pragma once
// A basis pair as the number of columns of each pattern. Bit p of a pattern is
// participant p's row (set: a black subpixel). The methods that draw one
// column per pixel need nothing more, and the counts stay small (at most 2^n
// patterns a side) where the matrices run to millions of columns.

#include "base/Progress.h"
#include "basis/BasisPair.h"
#include "basis/Fraction.h"
#include "basis/SchemeRequest.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lumisplit {

struct PatternCount {
    std::uint16_t pattern = 0;
    std::uint64_t count = 0;
    friend bool operator==(const PatternCount&, const PatternCount&) = default;
};

struct PatternCounts {
    int n = 0;           // participants
    std::uint64_t m = 0; // columns on each side
    // Ascending by pattern, each count at least 1, summing to m.
    std::vector<PatternCount> white; // S0: white secret pixels
    std::vector<PatternCount> black; // S1: black secret pixels
    friend bool operator==(const PatternCounts&, const PatternCounts&) = default;
};

// The counts of an explicit pair.
PatternCounts CountPatterns(const BasisPair& pair);

struct BuiltCounts {
    PatternCounts counts;
    // The smallest (h - l) / m over the qualified groups.
    Fraction contrast;
};

// The counts of the pair that BuildPairWithContrast builds for the request,
// refused as it refuses.
std::optional<BuiltCounts> BuildPatternCounts(const SchemeRequest& request,
                                              const Progress& progress = {});

// The pair's m (after the removal of common columns) where it is known without
// building the pair; empty where it is not.
std::optional<std::uint64_t> PairColumnCount(const SchemeRequest& request);

} // namespace lumisplit
