#include "shares/PackedShares.h"

#include "imaging/PixelRows.h"

namespace lumisplit {

bool SecretReader::Black(int row, int column) const {
    return BlackAt(m_image.Row(row), m_image.biBitCount, static_cast<std::size_t>(column));
}

void SecretReader::BlackRow(int row, int x0, int count, std::uint8_t* flags) const {
    BlackFlags(m_image.Row(row), m_image.biBitCount, static_cast<std::size_t>(x0),
               static_cast<std::size_t>(count), flags);
}

std::vector<Pattern> ColumnPatterns(const CMatrix& matrix) {
    std::vector<Pattern> patterns(static_cast<std::size_t>(matrix.GetCols()), 0);
    for (int p = 0; p < matrix.GetRows(); ++p) {
        const std::uint8_t* row = matrix.RowData(p);
        for (std::size_t j = 0; j < patterns.size(); ++j)
            if (row[j] != 0)
                patterns[j] = static_cast<Pattern>(patterns[j] | (1u << p));
    }
    return patterns;
}

void StoreColumnPatterns(const std::vector<Pattern>& patterns, CMatrix& matrix) {
    for (int p = 0; p < matrix.GetRows(); ++p) {
        std::uint8_t* row = matrix.RowData(p);
        for (std::size_t j = 0; j < patterns.size(); ++j)
            row[j] = static_cast<std::uint8_t>((patterns[j] >> p) & 1);
    }
}

void StorePixelPatterns(const Pattern* patterns, int count, int x0, int row, ShareSet& shares) {
    for (std::size_t p = 0; p < shares.size(); ++p) {
        std::uint8_t* out = shares[p].Row(row) + x0 / 8;
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            unsigned byte = 0;
            for (int k = 0; k < 8; ++k)
                byte = (byte << 1) | ((~static_cast<unsigned>(patterns[i + k]) >> p) & 1u);
            *out++ = static_cast<std::uint8_t>(byte);
        }
        if (i < count) {
            unsigned byte = 0;
            for (int k = 0; k < 8; ++k)
                byte = (byte << 1) |
                       (i + k < count ? (~static_cast<unsigned>(patterns[i + k]) >> p) & 1u : 0u);
            *out = static_cast<std::uint8_t>(byte);
        }
    }
}

} // namespace lumisplit
