// The block methods given a key share: the key's block fixes which positions
// show a column whose row P is black, and the columns of each colour are
// shuffled into those positions.

#include "shares/KeyedMethods.h"

#include <algorithm>
#include <string>

namespace lumisplit {

// Counts the columns whose bit `participant` is set.
std::uint64_t RowWeight(const std::vector<Pattern>& side, int participant) {
    return static_cast<std::uint64_t>(std::count_if(
        side.begin(), side.end(), [&](Pattern p) { return ((p >> participant) & 1) != 0; }));
}

// m_rows holds side rows of width flags. m_blockRow starts at all ones, so the first Block call
// always loads.
KeyBlockRows::KeyBlockRows(const CBmpImage& key, std::uint64_t side)
    : m_reader(key), m_side(side), m_width(static_cast<std::uint64_t>(key.Width())),
      m_rows(side * m_width) {}

void KeyBlockRows::Block(std::uint64_t by, std::uint64_t bx, std::uint64_t count,
                         std::uint8_t* keyBlack) {
    // The key's rows are read only when the block row changes, so calls walking bx along one block
    // row read the key once.
    if (by != m_blockRow) {
        for (std::uint64_t a = 0; a < m_side; ++a)
            m_reader.BlackRow(static_cast<int>(by * m_side + a), 0, static_cast<int>(m_width),
                              &m_rows[a * m_width]);
        m_blockRow = by;
    }
    // Block bx starts at flag column bx * side in each loaded row.
    const std::uint8_t* origin = &m_rows[bx * m_side];
    // Position q is row q / side, column q % side: with side 3, q = 5 reads offset 1 * width + 2.
    // count stays within side * side, the rows loaded.
    for (std::uint64_t q = 0; q < count; ++q)
        keyBlack[q] = origin[(q / m_side) * m_width + q % m_side];
}

// Walks blocks row by row so each block row of the key is read once; the first failing block ends
// the walk.
Outcome CheckKeyBlocks(const ShareKey& key, const KeyedBlockShape& shape, std::uint64_t weight) {
    KeyBlockRows rows(key.share, shape.side);
    const std::uint64_t area = shape.side * shape.side;
    std::vector<std::uint8_t> black(area);
    for (std::uint64_t by = 0; by < shape.blocksHigh; ++by)
        for (std::uint64_t bx = 0; bx < shape.blocksWide; ++bx) {
            rows.Block(by, bx, area, black.data());
            // Only the first period positions count toward the weight; the flags are 0 or 1.
            const auto count = static_cast<std::uint64_t>(
                std::count(black.begin(), black.begin() + static_cast<std::ptrdiff_t>(shape.period),
                           std::uint8_t{1}));
            const auto place = [&] {
                return std::vector<std::string>{key.name, std::to_string(bx * shape.side),
                                                std::to_string(by * shape.side)};
            };
            // The particulars are the key's name, the block's x and y in pixels, the black count
            // found and the weight wanted.
            if (count != weight) {
                std::vector<std::string> particulars = place();
                particulars.push_back(std::to_string(count));
                particulars.push_back(std::to_string(weight));
                return Fault{Failure::kSplitKeyBlockWeight, std::move(particulars)};
            }
            // Without filler, positions from period on must repeat q % period: with period 4, q =
            // 6 must match q = 2. With filler they are not checked.
            if (!shape.filler)
                for (std::uint64_t q = shape.period; q < area; ++q)
                    if (black[q] != black[q % shape.period])
                        return Fault{Failure::kSplitKeyBlockRepeat, place()};
        }
    return {};
}

// One arranged slot per column of a side; Arrange overwrites them on each call.
KeyedArrangement::KeyedArrangement(const std::vector<Pattern>& white,
                                   const std::vector<Pattern>& black, int participant)
    : m_arranged(white.size()) {
    // Each side's columns go to m_groups[side][bit participant], keeping their input order until
    // Arrange shuffles them.
    for (int dark = 0; dark < 2; ++dark)
        for (const Pattern p : dark != 0 ? black : white)
            m_groups[dark][(p >> participant) & 1].push_back(p);
}

} // namespace lumisplit
