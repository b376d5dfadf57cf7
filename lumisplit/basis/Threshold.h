#pragma once
// The (k,n) threshold construction: a distribution matrix D spreads the k rows
// of the (k,k) basis matrices over N = ceil(n/k) * k participants, and the
// basis matrix takes, for every column of D and every (k,k) column, the column
// in which participant r receives the (k,k) row that D hands it.

#include "basis/Matrix.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lumisplit {

// C(a, b) for b <= a; nullopt when it does not fit in 64 bits.
std::optional<std::uint64_t> CheckedBinomial(std::uint64_t a, std::uint64_t b);

// Columns of D: N! / (q!)^k for q = N / k; nullopt when the count does not
// fit in 64 bits (or N is not a positive multiple of k).
std::optional<std::uint64_t> DistributionColumnCount(int N, int k);

// Subpixels per share of the (k,n) scheme before common columns are removed:
// cols(D) * 2^(k-1) for N = ceil(n/k) * k; nullopt on 64-bit overflow or when
// 1 <= k <= n does not hold.
std::optional<std::uint64_t> KNSubpixelCount(int n, int k);

// D: N rows, every distinct arrangement of the base vector (q zeros, q ones,
// ..., q times k - 1) once, in the order in which decoding the indices
// a = 0, 1, 2, ... meets them first. Built directly: that order is the
// lexicographic order of the arrangements read from the last row up, so no
// permutation is decoded. N must be a positive multiple of k and the column
// count must fit in int (the caller checks the size budget first); otherwise
// the answer has no columns.
CMatrix DistributionMatrix(int N, int k);

// n rows (n <= rows(D)), cols(D) * 2^(k-1) columns: for each column i of D, in order, and each
// column j of BasisNNS0(k) (BasisNNS1(k) for S1), row r is T[D[r][i]][j].
CMatrix BasisKNS0(const CMatrix& D, int k, int n);
CMatrix BasisKNS1(const CMatrix& D, int k, int n);

// The same columns in the same order, less the first skip[p] columns of each
// pattern p (bit r = row r), as RemoveCommonCols leaves them out, written
// straight from the arrangements of D, which is never held: the pair takes no
// more memory than it keeps. m is the number of columns that remain (a column
// beyond it is dropped); 2 <= k <= n <= 16, skip has 2^n entries.
CMatrix BasisKNS0Without(int n, int k, std::vector<std::uint64_t> skip, int m);
CMatrix BasisKNS1Without(int n, int k, std::vector<std::uint64_t> skip, int m);

} // namespace lumisplit
