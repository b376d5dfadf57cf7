/*
 * Stores a small table as one byte per element in row-major order. InsertRow and KeepCols reshape
 * it. ColumnCodes packs each column's nonzero rows into a bitmask, and CodeHistogram counts those
 * masks over the whole matrix in 4096-column chunks.
 */
#include "basis/Matrix.h"

#include <algorithm>

namespace lumisplit {

CMatrix::CMatrix(int rows, int cols) : m_nRows(std::max(rows, 0)), m_nCols(std::max(cols, 0)) {
    m_data.assign(static_cast<std::size_t>(m_nRows) * static_cast<std::size_t>(m_nCols), 0);
}

void CMatrix::InsertRow(int index, const int* values) {
    if (index < 0 || index > m_nRows)
        return;
    // Each value is narrowed to a byte, so values outside 0..255 wrap.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(m_nCols));
    for (int c = 0; c < m_nCols; ++c)
        row[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(values[c]);
    // The new row goes in before the old row at index; index equal to the row count appends it.
    m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(Index(index, 0)), row.begin(),
                  row.end());
    ++m_nRows;
}

void CMatrix::KeepCols(const std::vector<bool>& keep) {
    std::size_t kept = 0;
    for (int c = 0; c < m_nCols; ++c)
        kept += keep[static_cast<std::size_t>(c)] ? 1 : 0;
    // When every flag is set, the layout stays as it is.
    if (kept == static_cast<std::size_t>(m_nCols))
        return;
    // Compacts in place: every kept element moves to an index not above its own.
    std::size_t out = 0;
    // For a 2x3 matrix keeping {1,0,1}, row 0 sends elements 0 and 2 to slots 0 and 1, and row 1
    // sends elements 3 and 5 to slots 2 and 3.
    for (int r = 0; r < m_nRows; ++r) {
        const std::size_t in = Index(r, 0);
        for (int c = 0; c < m_nCols; ++c)
            if (keep[static_cast<std::size_t>(c)])
                m_data[out++] = m_data[in + static_cast<std::size_t>(c)];
    }
    m_data.resize(out);
    m_data.shrink_to_fit();
    m_nCols = static_cast<int>(kept);
}

void ColumnCodes(const CMatrix& m, int rows, std::size_t begin, std::span<std::uint32_t> codes) {
    std::fill(codes.begin(), codes.end(), 0);
    for (int r = 0; r < rows; ++r) {
        const std::uint8_t* row = m.RowData(r) + begin;
        for (std::size_t c = 0; c < codes.size(); ++c)
            codes[c] |= static_cast<std::uint32_t>(row[c] != 0) << r;
    }
}

std::vector<std::uint64_t> CodeHistogram(const CMatrix& m) {
    constexpr std::size_t kChunk = 4096;
    const auto cols = static_cast<std::size_t>(m.GetCols());
    // There is one slot for each possible code, so the table doubles with every row.
    std::vector<std::uint64_t> histogram(std::size_t{1} << m.GetRows(), 0);
    std::vector<std::uint32_t> codes;
    for (std::size_t begin = 0; begin < cols; begin += kChunk) {
        // The final chunk is shorter: 5000 columns are read as 4096 and then 904.
        codes.resize(std::min(kChunk, cols - begin));
        ColumnCodes(m, m.GetRows(), begin, codes);
        for (const std::uint32_t code : codes)
            ++histogram[code];
    }
    return histogram;
}

} // namespace lumisplit
