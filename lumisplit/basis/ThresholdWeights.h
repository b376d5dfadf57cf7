#pragma once
// Threshold schemes beyond the explicit engines' n: a pair whose columns are
// symmetric under any reordering of the participants is known by how many of
// its columns have each weight w = 0 ... n (every pattern of weight w alike),
// which is all the random basis column method draws from. n + 1 numbers a
// side, never a table of 2^n patterns.

#include "base/Failure.h"
#include "basis/SchemeRequest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumisplit {

// The most participants of a threshold scheme split by the random basis
// column method on the command line (a pattern is one 64-bit word).
inline constexpr int kMaxWideParticipants = 64;

// A count of columns, which may pass 64 bits (the optimal pairs' proportions
// need up to a few hundred): base 2^64 digits, most significant first.
using Digits = std::vector<std::uint64_t>;

struct WeightCounts {
    int n = 0; // participants
    int k = 0; // the threshold: groups of k or more see the secret
    Digits m;  // columns on each side
    // n + 1 entries each, summing to m, all with m's number of digits: the
    // columns of weight w, spread evenly over the C(n, w) patterns of that
    // weight.
    std::vector<Digits> white; // S0: white secret pixels
    std::vector<Digits> black; // S1: black secret pixels
    friend bool operator==(const WeightCounts&, const WeightCounts&) = default;
};

// The count in 64 bits, when it fits.
std::optional<std::uint64_t> NarrowCount(const Digits& count);
// In decimal.
std::string CountText(const Digits& count);

// An exact contrast that may not fit 64 bits (1/2^63 for (64,64)).
struct WideContrast {
    std::string text; // "a/b" in lowest terms
    double value = 0;
    // The same in 64 bits, when it fits.
    std::optional<std::int64_t> numerator, denominator;
};

// m and the contrast ("a/b") in decimal, as the figures of a set show them.
struct WideFigures {
    std::string m;
    std::string contrast;
    friend bool operator==(const WideFigures&, const WideFigures&) = default;
};

// "m = ..., contrast a/b (about 8.5e-11) (optimal construction)", as
// FiguresText says it of the narrow pairs.
std::string WideFiguresText(const WideFigures& figures, Construction construction);

struct BuiltWeights {
    WeightCounts counts;
    WideContrast contrast; // the smallest (h - l) / m over the qualified groups
};

// k of a threshold request: 2 for (2,2) and (2,n), n for (n,n).
int ThresholdOf(const SchemeRequest& request);

// Whether the request is a threshold scheme ((2,n), (n,n), (k,n)) with more
// participants than kMaxParticipants: only weight counts serve it.
bool IsWideRequest(const SchemeRequest& request);

// RequestRefusal for requests up to kMaxParticipants; beyond, threshold
// schemes up to kMaxWideParticipants by the random basis column method, any
// other scheme or method refused naming the limit it keeps.
std::optional<Fault> WideRequestRefusal(const SchemeRequest& request);

// The largest n whose classic (k,n) counts fit in 64 bits for every k, so
// that the help can name it.
int LargestClassicWideN();

// The counts of a threshold request (refused as WideRequestRefusal refuses,
// whatever n): the classic pair's columns (less the common ones) by weight,
// refused with kBasisKNUncountable when they do not fit in 64 bits, or the
// contrast-optimal symmetric pair, with its contrast over every group of k or
// more.
Result<BuiltWeights> BuildWeightCounts(const SchemeRequest& request);

// The smallest (h - l) / m over groups of k or more: for a group of q, the
// S0 columns all white on it outnumber those of S1 by h - l, and C(n - q, w)
// of the C(n, w) patterns of weight w are white on it. Empty when some
// smaller group would tell S0 from S1 (the weight distributions of the two
// sides differ on q < k participants) or a group sees no gap.
std::optional<WideContrast> WeightContrast(const WeightCounts& counts);

} // namespace lumisplit
