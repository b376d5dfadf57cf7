/*
 * Slow reference versions of the basis steps. Permutations are decoded one index at a time in the
 * factorial number system, and columns are found and paired by full scans. Distribution matrices
 * are built by decoding all N! arrangements of a base vector and keeping each new one. The (k,n)
 * basis is filled element by element from its formula.
 */
#include "Literal.h"

#include "ColumnEdits.h"
#include "basis/Elementary.h"
#include "basis/Threshold.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace lumisplit::literal {

// p stays a permutation of 0..i after each step: digit d is inserted and entries at or above it
// move up. For N = 3 and a = 1 the digits are 1 then 0, giving p = [1,2,0], so values become
// old[1], old[2], old[0].
void DecodePermutation(std::span<int> values, int a) {
    const std::size_t count = values.size();
    if (count == 0)
        return;
    std::vector<int> p(count, 0);
    for (std::size_t i = 1; i < count; ++i) {
        const int radix = static_cast<int>(i) + 1;
        const int d = a % radix;
        a = (a - d) / radix;
        for (std::size_t j = 0; j < i; ++j)
            if (p[j] >= d)
                ++p[j];
        p[i] = d;
    }
    // A copy is taken first, since values is overwritten in place.
    const std::vector<int> old(values.begin(), values.end());
    for (std::size_t i = 0; i < count; ++i)
        values[i] = old[static_cast<std::size_t>(p[i])];
}

bool HasCol(std::span<const int> values, const CMatrix& D) {
    for (int c = 0; c < D.GetCols(); ++c) {
        bool equal = true;
        for (int r = 0; r < D.GetRows() && equal; ++r)
            equal = D.GetAt(r, c) == values[static_cast<std::size_t>(r)];
        if (equal)
            return true;
    }
    return false;
}

void RemoveCommonCols(CMatrix& A, CMatrix& B) {
    int i = 0;
    while (i < B.GetCols()) {
        int found = -1;
        for (int j = 0; j < A.GetCols() && found < 0; ++j) {
            bool equal = true;
            for (int r = 0; r < B.GetRows() && equal; ++r)
                equal = A.GetAt(r, j) == B.GetAt(r, i);
            if (equal)
                found = j;
        }
        // i does not advance after a deletion, since the next column of B has moved into i. Each
        // column of A pairs at most once, so duplicates are removed one for one.
        if (found >= 0) {
            test::DeleteCol(A, found);
            test::DeleteCol(B, i);
        } else {
            ++i;
        }
    }
}

namespace {

// q = N / k zeros, q ones, ..., q times k - 1.
std::vector<int> BaseVector(int N, int k) {
    // N = 4 and k = 2 give 0,0,1,1. When k does not divide N, the last N mod k entries stay 0.
    const int q = N / k;
    std::vector<int> base(static_cast<std::size_t>(N), 0);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < q; ++j)
            base[static_cast<std::size_t>(q * i + j)] = i;
    return base;
}

} // namespace

CMatrix DistributionMatrix(int N, int k) {
    // Starting with N rows and no columns lets InsertCol append columns of length N.
    CMatrix D(N, 0);
    const std::vector<int> base = BaseVector(N, k);
    for (int a = 0; a < Factorial(N); ++a) {
        std::vector<int> v = base;
        DecodePermutation(v, a);
        if (!HasCol(v, D))
            test::InsertCol(D, D.GetCols(), v.data());
    }
    return D;
}

CMatrix DistributionMatrixHashed(int N, int k) {
    CMatrix D;
    const std::vector<int> base = BaseVector(N, k);
    std::unordered_set<std::uint64_t> seen;
    std::vector<std::vector<int>> columns; // appended at the end: InsertCol is quadratic
    std::vector<int> v;
    for (int a = 0; a < Factorial(N); ++a) {
        v = base;
        DecodePermutation(v, a);
        // Four bits per value give distinct keys for distinct columns while every value is below
        // 16. Columns come out in the same first-seen order as in DistributionMatrix.
        std::uint64_t key = 0;
        for (int value : v)
            key = key * 16 + static_cast<std::uint64_t>(value);
        if (seen.insert(key).second)
            columns.push_back(v);
    }
    D = CMatrix(N, static_cast<int>(columns.size()));
    for (int c = 0; c < D.GetCols(); ++c)
        for (int r = 0; r < N; ++r)
            D.SetAt(r, c, columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]);
    return D;
}

CMatrix BasisKN(const CMatrix& D, const CMatrix& T, int n) {
    // Column i * cols(T) + j, the j-th of block i, row r: T[D[r][i]][j].
    CMatrix S(n, D.GetCols() * T.GetCols());
    for (int i = 0; i < D.GetCols(); ++i)
        for (int j = 0; j < T.GetCols(); ++j)
            for (int r = 0; r < n; ++r)
                S.SetAt(r, i * T.GetCols() + j, T.GetAt(D.GetAt(r, i), j));
    return S;
}

} // namespace lumisplit::literal
