/*
 * Reduced fractions with a positive denominator, ordered by cross products, written as "a/b", and
 * recovered from a double through continued-fraction convergents. MakeFraction keeps the sign and
 * lowest-terms rules that the comparison and the text rely on.
 */
#include "basis/Fraction.h"

#include <cmath>
#include <numeric>

namespace lumisplit {

std::strong_ordering Fraction::operator<=>(const Fraction& other) const {
    // Denominators are positive, so cross products keep the order; 128 bits
    // hold every product of two 64-bit values.
    __extension__ using Wide = __int128;
    const Wide left = static_cast<Wide>(numerator) * other.denominator;
    const Wide right = static_cast<Wide>(other.numerator) * denominator;
    return left < right
               ? std::strong_ordering::less
               : (left > right ? std::strong_ordering::greater : std::strong_ordering::equal);
}

Fraction MakeFraction(std::int64_t numerator, std::int64_t denominator) {
    // The sign moves to the numerator, so the denominator stays positive as the ordering needs.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // Since gcd(0, d) is d, zero reduces to 0/1; for example 4/-6 becomes -4/6 and then -2/3.
    const std::int64_t common = std::gcd(numerator, denominator);
    return {numerator / common, denominator / common};
}

std::string FractionText(const Fraction& f) {
    return std::to_string(f.numerator) + "/" + std::to_string(f.denominator);
}

std::optional<Fraction> NearestFraction(double x, double tolerance, std::int64_t maxDenominator) {
    // Convergents h/k from the recurrences h_i = a_i h_(i-1) + h_(i-2), likewise k.
    std::int64_t h0 = 1, h1 = 0, k0 = 0, k1 = 1;
    double rest = x;
    constexpr int kMostTerms = 64;
    // Each pass tries one convergent. For x = 0.5 the first pass tries 0/1, then rest becomes 2.0
    // and the next pass gives a = 2 and 1/2.
    for (int i = 0; i < kMostTerms; ++i) {
        const double whole = std::floor(rest);
        // A partial quotient this large could overflow the 64-bit recurrences, so the search gives
        // up.
        if (std::fabs(whole) > 1e15)
            return std::nullopt;
        const auto a = static_cast<std::int64_t>(whole);
        const std::int64_t h = a * h0 + h1;
        const std::int64_t k = a * k0 + k1;
        // Denominators only grow from here, so no later convergent can fit either.
        if (k > maxDenominator)
            return std::nullopt;
        if (std::fabs(x - static_cast<double>(h) / static_cast<double>(k)) <= tolerance)
            return MakeFraction(h, k);
        h1 = h0;
        h0 = h;
        k1 = k0;
        k0 = k;
        // A whole rest means the expansion ended at a convergent already tried; going on would
        // divide by zero.
        if (rest == whole)
            return std::nullopt;
        rest = 1.0 / (rest - whole);
    }
    return std::nullopt;
}

} // namespace lumisplit
