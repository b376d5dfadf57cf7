#pragma once
// Exact reduced fractions, for contrasts: (h - l) / m.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace lumisplit {

struct Fraction {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1; // > 0; numerator and denominator share no factor

    bool operator==(const Fraction&) const = default;
    std::strong_ordering operator<=>(const Fraction& other) const;
};

// numerator / denominator in lowest terms; denominator must not be 0.
Fraction MakeFraction(std::int64_t numerator, std::int64_t denominator);

// "a/b" ("0/1" for zero).
std::string FractionText(const Fraction& f);

// The first continued-fraction convergent of x within tolerance of it whose
// denominator is at most maxDenominator: the exact value behind a float that
// a solver computed to a few ulps. Empty when there is none.
std::optional<Fraction> NearestFraction(double x, double tolerance, std::int64_t maxDenominator);

} // namespace lumisplit
