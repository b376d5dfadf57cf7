#pragma once
// A basis pair as the number of columns of each pattern. Bit p of a pattern is
// participant p's row (set: a black subpixel). The methods that draw one
// column per pixel need nothing more, and the counts stay small (at most 2^n
// patterns a side) where the matrices run to millions of columns.

#include "base/Failure.h"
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

// The smallest (h - l) / m over the qualified groups (qualified[g] for every
// subset code g), a group's h and l being the columns of S1 and S0 whose
// pattern shares a bit with it; empty when there are no columns, no qualified
// group, a qualified group without a gap, or a forbidden group that sees other
// patterns in S0 than in S1. What VerifiedContrast finds for the explicit pair.
std::optional<Fraction> CountsContrast(const PatternCounts& counts,
                                       const std::vector<bool>& qualified);

// The counts of the pair that BuildPairWithContrast builds for the request,
// refused as it refuses for bad parameters, but never for size: the classic
// constructions are counted without enumerating any matrix, so every (k,n)
// up to n = 9 answers, in milliseconds. progress hears the steps (the counts,
// then their check); told to stop between two, it answers Failure::kStopped,
// as BuildBasisPair does.
Result<BuiltCounts> BuildPatternCounts(const SchemeRequest& request, const Progress& progress = {});

// m of the classic pair (after the removal of common columns), without
// building it and without a fault; empty for a request that would be refused
// and for the optimal construction, whose m only its solver knows (the engine
// never builds more than a million columns a side).
std::optional<std::uint64_t> PairColumnCount(const SchemeRequest& request);

} // namespace lumisplit
