#include "basis/Threshold.h"

#include "basis/Elementary.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <vector>

namespace lumisplit {

namespace {

CMatrix BasisKN(const CMatrix& D, const CMatrix& T, int n) {
    const int width = T.GetCols();
    const int blocks = D.GetCols();
    CMatrix S(n, blocks * width);
    for (int r = 0; r < n; ++r) {
        const std::uint8_t* hands = D.RowData(r);
        std::uint8_t* out = S.RowData(r);
        for (int i = 0; i < blocks; ++i, out += width)
            std::memcpy(out, T.RowData(hands[i]), static_cast<std::size_t>(width));
    }
    return S;
}

// Writes the patterns of columns begin .. begin + patterns.size() - 1 of S,
// bit r to row r, row by row so that every row is written sequentially.
void WriteColumns(CMatrix& S, std::size_t begin, const std::vector<std::uint32_t>& patterns) {
    for (int r = 0; r < S.GetRows(); ++r) {
        std::uint8_t* out = S.RowData(r) + begin;
        for (std::size_t c = 0; c < patterns.size(); ++c)
            out[c] = static_cast<std::uint8_t>((patterns[c] >> r) & 1u);
    }
}

// The arrangements of D in its column order: the base vector read from the
// last row up, in lexicographic order (see DistributionMatrix).
CMatrix BasisKNWithout(int n, int k, unsigned parity, std::vector<std::uint64_t> skip, int m) {
    const int N = (n + k - 1) / k * k;
    const int q = N / k;
    std::vector<std::uint8_t> reversed(static_cast<std::size_t>(N));
    for (int i = 0; i < N; ++i)
        reversed[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i / q);
    std::vector<std::uint32_t> codes; // the (k,k) columns of this side, ascending
    for (std::uint32_t code = 0; code < std::uint32_t{1} << k; ++code)
        if ((static_cast<unsigned>(std::popcount(code)) & 1u) == parity)
            codes.push_back(code);
    CMatrix S(n, m);
    std::vector<std::uint32_t> holders(static_cast<std::size_t>(k));
    // The pattern of every set of labels: the participants holding one of them.
    std::vector<std::uint32_t> patternOf(std::size_t{1} << k);
    // The kept columns gathered a chunk at a time.
    constexpr std::size_t kChunk = 4096;
    std::vector<std::uint32_t> kept;
    kept.reserve(kChunk + codes.size());
    std::size_t written = 0;
    const auto end = static_cast<std::size_t>(m);
    do {
        std::fill(holders.begin(), holders.end(), 0);
        for (int r = 0; r < n; ++r)
            holders[reversed[static_cast<std::size_t>(N - 1 - r)]] |= std::uint32_t{1} << r;
        for (std::uint32_t code = 1; code < patternOf.size(); ++code)
            patternOf[code] = patternOf[code & (code - 1)] |
                              holders[static_cast<std::size_t>(std::countr_zero(code))];
        for (std::uint32_t code : codes) {
            const std::uint32_t pattern = patternOf[code];
            if (skip[pattern] > 0)
                --skip[pattern];
            else
                kept.push_back(pattern);
        }
        if (kept.size() >= kChunk || written + kept.size() >= end) {
            kept.resize(std::min(kept.size(), end - written));
            WriteColumns(S, written, kept);
            written += kept.size();
            kept.clear();
        }
    } while (written < end && std::next_permutation(reversed.begin(), reversed.end()));
    return S;
}

} // namespace

// C(a, b) by the multiplicative formula; every partial product is itself a
// binomial coefficient, so the divisions are exact.
std::optional<std::uint64_t> CheckedBinomial(std::uint64_t a, std::uint64_t b) {
    std::uint64_t result = 1;
    for (std::uint64_t j = 1; j <= b; ++j) {
        std::uint64_t product = 0;
        if (__builtin_mul_overflow(result, a - b + j, &product))
            return std::nullopt;
        result = product / j;
    }
    return result;
}

std::optional<std::uint64_t> DistributionColumnCount(int N, int k) {
    if (N < 1 || k < 1 || N % k != 0)
        return std::nullopt;
    const auto q = static_cast<std::uint64_t>(N / k);
    // N! / (q!)^k as the product of C(i*q, q) for i = 1 .. k.
    std::uint64_t count = 1;
    for (std::uint64_t i = 1; i <= static_cast<std::uint64_t>(k); ++i) {
        const std::optional<std::uint64_t> factor = CheckedBinomial(i * q, q);
        if (!factor || __builtin_mul_overflow(count, *factor, &count))
            return std::nullopt;
    }
    return count;
}

std::optional<std::uint64_t> KNSubpixelCount(int n, int k) {
    if (k < 1 || k > n || k > 63)
        return std::nullopt;
    const int N = (n + k - 1) / k * k;
    const std::optional<std::uint64_t> columns = DistributionColumnCount(N, k);
    std::uint64_t subpixels = 0;
    if (!columns || __builtin_mul_overflow(*columns, std::uint64_t{1} << (k - 1), &subpixels))
        return std::nullopt;
    return subpixels;
}

CMatrix DistributionMatrix(int N, int k) {
    const std::optional<std::uint64_t> count = DistributionColumnCount(N, k);
    if (!count || *count > static_cast<std::uint64_t>(INT_MAX))
        return CMatrix(N, 0);
    // The first index that decodes to an arrangement v has the digits
    // d_i = #{ j < i : v[j] < v[i] }, and the most significant digit is d_(N-1).
    // Ordering by that index is therefore ordering by v[N-1], then v[N-2], ...:
    // the lexicographic order of v read backwards, which next_permutation
    // walks from the sorted base vector.
    const int q = N / k;
    std::vector<std::uint8_t> reversed(static_cast<std::size_t>(N));
    for (int i = 0; i < N; ++i)
        reversed[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i / q);
    CMatrix D(N, static_cast<int>(*count));
    for (int c = 0; c < D.GetCols(); ++c) {
        for (int i = 0; i < N; ++i)
            D.SetAt(N - 1 - i, c, reversed[static_cast<std::size_t>(i)]);
        std::next_permutation(reversed.begin(), reversed.end());
    }
    return D;
}

CMatrix BasisKNS0(const CMatrix& D, int k, int n) {
    return BasisKN(D, BasisNNS0(k), n);
}
CMatrix BasisKNS1(const CMatrix& D, int k, int n) {
    return BasisKN(D, BasisNNS1(k), n);
}

CMatrix BasisKNS0Without(int n, int k, std::vector<std::uint64_t> skip, int m) {
    return BasisKNWithout(n, k, 0, std::move(skip), m);
}
CMatrix BasisKNS1Without(int n, int k, std::vector<std::uint64_t> skip, int m) {
    return BasisKNWithout(n, k, 1, std::move(skip), m);
}

} // namespace lumisplit
