#pragma once
// The classic pairs as counts of their column patterns, after the removal of
// common columns, worked out without building a matrix. The removal takes,
// pattern by pattern, the smaller of the two counts from both sides, so only
// the two counts of each pattern are needed, and all patterns of one weight
// have the same counts in the (k,n) construction.

#include "basis/PatternCounts.h"
#include "basis/RequestCheck.h"

#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace lumisplit {

PatternCounts TwoTwoCounts();
PatternCounts TwoOfNCounts(int n); // 2 <= n <= 16
PatternCounts NOfNCounts(int n);   // 2 <= n <= 16

// (k,n) by the distribution matrix, 2 <= k <= n <= 16; empty when a count
// does not fit in 64 bits. A column of D hands out labels 0 .. k-1, each to
// q = N / k of the N = ceil(n/k) k places, and a (k,k) column (a set C of
// labels) gives participant r black when its label is in C. With |C| = w, a
// pattern of weight p arises from the arrangements that put labels of C on
// its p participants and other labels on the n - p others:
//   C(N - n, w q - p) (w q)! / (q!)^w ((k - w) q)! / (q!)^(k - w),
// summed over the C(k, w) sets of even w for S0 and of odd w for S1.
std::optional<PatternCounts> ThresholdCounts(int n, int k);

// Before the removal: [0][p] the S0 columns of each pattern of weight p,
// [1][p] the S1 columns; empty on overflow.
using ColumnsByWeight = std::array<std::vector<std::uint64_t>, 2>;
std::optional<ColumnsByWeight> ThresholdColumnsByWeight(int n, int k);

// The general construction by the cumulative array, qualified[g] for every
// subset code g of the n participants. Its codes c are sets of the maximal
// forbidden sets, and a column's pattern lies inside S exactly when c holds
// only sets that contain every participant outside S. Over those c, the
// even ones outnumber the odd ones by 1 when there is no such set (the
// participants outside S are qualified) and by 0 otherwise; Moebius
// inversion over the subsets of the pattern gives S0 - S1 pattern by pattern,
// which is all that the removal leaves. Empty counts when no group is
// qualified.
PatternCounts CumulativeArrayCounts(int n, const std::vector<bool>& qualified);

// The counts of the pair BuildBasisPair builds for the classic request, or
// its refusal (for parameters, or counts that overflow).
// No size refusal: the counts stay small whatever m is.
std::variant<PatternCounts, Fault> ClassicCounts(const SchemeRequest& request);

} // namespace lumisplit
