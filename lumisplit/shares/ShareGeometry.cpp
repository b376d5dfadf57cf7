#include "shares/ShareGeometry.h"

#include "shares/Shares.h"

#include <cmath>

namespace lumisplit {

namespace {

// Calls visit(prime, exponent) for each prime factor of m > 0.
template <class Visit> void Factorise(std::uint64_t m, Visit visit) {
    for (std::uint64_t p = 2; p * p <= m; ++p) {
        int exponent = 0;
        while (m % p == 0) {
            m /= p;
            ++exponent;
        }
        if (exponent > 0)
            visit(p, exponent);
    }
    if (m > 1)
        visit(m, 1);
}

} // namespace

int SmallestSquareMultiplier(int m) {
    if (m <= 0)
        return 0;
    // m * i is a square exactly when i supplies one more factor for every
    // prime that m holds an odd number of times.
    std::uint64_t i = 1;
    Factorise(static_cast<std::uint64_t>(m), [&](std::uint64_t p, int exponent) {
        if (exponent % 2 != 0)
            i *= p;
    });
    return static_cast<int>(i);
}

std::uint64_t SquareFillSide(std::uint64_t m) {
    if (m == 0)
        return 0;
    std::uint64_t side = 1;
    Factorise(m, [&](std::uint64_t p, int exponent) {
        for (int e = 0; e < (exponent + 1) / 2; ++e)
            side *= p;
    });
    return side;
}

std::uint64_t FillerSide(std::uint64_t m) {
    // The floating root is within one of the answer; settle it exactly.
    auto side = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(m)));
    while (side > 0 && side * side >= m)
        --side;
    while (side * side < m)
        ++side;
    return side;
}

namespace {

// a * b, or the largest value when that does not fit.
std::uint64_t Times(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

std::uint64_t Plus(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

// A 1-bit BMP file: headers and two-colour table, then rows padded to 4 bytes.
std::uint64_t BmpFileBytes(std::uint64_t width, std::uint64_t height) {
    constexpr std::uint64_t kHeaderBytes = 62;
    const std::uint64_t stride = Times(Plus(width, 31) / 32, 4);
    return Plus(kHeaderBytes, Times(stride, height));
}

} // namespace

ShareSize ShareDimensions(int method, std::uint64_t m, int n, std::uint64_t width,
                          std::uint64_t height) {
    std::uint64_t stride = 1; // secret pixels per block side
    std::uint64_t side = 1;   // share pixels per block side
    switch (method) {
    case kPixelSampling:
        stride = side = SquareFillSide(m);
        break;
    case kSquareSubpixelExpansion:
        side = m;
        break;
    case kSmallestSquareWithFiller:
        side = FillerSide(m);
        break;
    case kSmallestSquareWithoutFiller:
        side = SquareFillSide(m);
        break;
    case kExtendedPreserveDetail:
        side = SquareFillSide(m + static_cast<std::uint64_t>(n));
        break;
    default: // the methods that keep the secret's size
        break;
    }
    return {Times(width / stride, side), Times(height / stride, side)};
}

std::uint64_t ShareSetFileBytes(int method, int n, std::uint64_t m, std::uint64_t width,
                                std::uint64_t height) {
    const ShareSize size = ShareDimensions(method, m, n, width, height);
    const std::uint64_t perShare = BmpFileBytes(size.width, size.height);
    return Times(perShare, static_cast<std::uint64_t>(n < 0 ? 0 : n));
}

} // namespace lumisplit
