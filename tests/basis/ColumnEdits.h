#pragma once
// Column edits that only the literal constructions and the oracles use: the
// fast code never edits a matrix one column at a time.

#include "basis/Matrix.h"

namespace lumisplit {

class RandomSource;

namespace test {

void DeleteCol(CMatrix& m, int index);                    // out of range: no change
void InsertCol(CMatrix& m, int index, const int* values); // index 0 .. cols; else no change

// A uniformly random order of the columns: Fisher-Yates with Below(i + 1) for
// i = cols - 1 down to 1, the draws the share methods make on their patterns.
void PermuteCols(CMatrix& m, RandomSource& random);

} // namespace test
} // namespace lumisplit
