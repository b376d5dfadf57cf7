/*
 * Column edits on CMatrix for tests. Deleting or inserting a column rebuilds the whole matrix row
 * by row through one helper, while permuting swaps columns in place using draws from a
 * RandomSource.
 */
#include "ColumnEdits.h"

#include "random/RandomSource.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace lumisplit::test {

namespace {

// m with `cols` columns, row r made by fill(in, out): in is row r of m.
template <class Fill> CMatrix Rebuilt(const CMatrix& m, int cols, Fill fill) {
    // The fill callback gets the row index, the old row and the new row, and must write all `cols`
    // entries of the new row.
    CMatrix next(m.GetRows(), cols);
    for (int r = 0; r < m.GetRows(); ++r)
        fill(r, m.RowData(r), next.RowData(r));
    return next;
}

} // namespace

void DeleteCol(CMatrix& m, int index) {
    const int cols = m.GetCols();
    if (index < 0 || index >= cols)
        return;
    m = Rebuilt(m, cols - 1, [&](int, const std::uint8_t* in, std::uint8_t* out) {
        // Copies the entries before index and advances out, then skips entry index while copying
        // the rest.
        out = std::copy(in, in + index, out);
        std::copy(in + index + 1, in + cols, out);
    });
}

void InsertCol(CMatrix& m, int index, const int* values) {
    const int cols = m.GetCols();
    if (index < 0 || index > cols)
        return;
    // values needs one entry per row; index equal to cols appends the new column at the end.
    m = Rebuilt(m, cols + 1, [&](int r, const std::uint8_t* in, std::uint8_t* out) {
        out = std::copy(in, in + index, out);
        *out++ = static_cast<std::uint8_t>(values[r]);
        std::copy(in + index, in + cols, out);
    });
}

void PermuteCols(CMatrix& m, RandomSource& random) {
    for (int i = m.GetCols() - 1; i > 0; --i) {
        const int j = static_cast<int>(random.Below(static_cast<std::uint32_t>(i) + 1));
        // The draw has already been made when j equals i, so skipping the swap leaves the sequence
        // of draws unchanged.
        if (j == i)
            continue;
        for (int r = 0; r < m.GetRows(); ++r) {
            std::uint8_t* row = m.RowData(r);
            std::swap(row[i], row[j]);
        }
    }
}

} // namespace lumisplit::test
