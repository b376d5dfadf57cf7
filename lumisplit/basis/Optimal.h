#pragma once
// Contrast-optimal basis pairs. The best contrast alpha* = (h - l) / m of an
// access structure is the optimum of a linear program over how many columns
// of each type S0 and S1 hold (a column's type is the set of participants it
// gives a black subpixel): every group inside a forbidden set sees the same
// columns in both, every qualified group a gap of at least alpha* m. GLPK's
// rational simplex makes alpha* exact, and its vertices are solved again in
// exact arithmetic from their tight rows; a sparse vertex at alpha*, scaled
// by its denominators, is the first scheme, accepted only when the exact
// check over its counts finds that very contrast; an integer program then
// looks, within a bound, for a smaller m. Every structure up to nine
// participants has its pair; past kMostOptimalMatrixColumns it is kept as
// counts only. Structures are solved in a canonical numbering of the
// participants, so no numbering gets another answer.

#include "basis/AccessStructure.h"
#include "basis/BasisPair.h"
#include "basis/Fraction.h"
#include "basis/PatternCounts.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lumisplit {

// The matrices the engine builds stay small: a pair of larger m is kept as
// counts only, which the methods drawing one column per pixel take.
inline constexpr std::uint64_t kMostOptimalMatrixColumns = 1'000'000;

struct OptimalPair {
    BasisPair pair;    // the smallest m found at the optimal contrast
    Fraction contrast; // alpha*, exact, checked on pair by the verifier
};

// The optimal pair of a structure; computed once per structure and process,
// then answered from memory. Refused with its fault when the solver finds
// nothing within its time bound, when its m passes kMostOptimalMatrixColumns
// (kOptimalTooManyColumns, naming it and m) or its answer fails the exact
// check (a refusal is not remembered). Safe to call from any thread.
Result<OptimalPair> BuildOptimalPair(const AccessStructure& structure);
// The same pair as the counts of its column patterns, never built as
// matrices, whatever its m.
Result<BuiltCounts> BuildOptimalCounts(const AccessStructure& structure);

// alpha* of the (k,n) threshold scheme from the smaller linear program over
// column weights (a symmetric scheme is as good as any), 2 <= k <= n <= 9.
std::optional<Fraction> ThresholdOptimalContrast(int n, int k);

// The smallest (h - l) / m over the qualified groups of a pair that passes
// the verifier; empty when it fails or has no column.
std::optional<Fraction> VerifiedContrast(const BasisPair& pair, const std::vector<bool>& qualified);

} // namespace lumisplit
