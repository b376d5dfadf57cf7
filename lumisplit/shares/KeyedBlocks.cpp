// The block methods given a key share: the key's block fixes which positions
// show a column whose row P is black, and the columns of each colour are
// shuffled into those positions.

#include "shares/KeyedMethods.h"

#include <algorithm>
#include <string>

namespace lumisplit {

std::uint64_t RowWeight(const std::vector<Pattern>& side, int participant) {
    return static_cast<std::uint64_t>(std::count_if(
        side.begin(), side.end(), [&](Pattern p) { return ((p >> participant) & 1) != 0; }));
}

Outcome CheckKeyBlocks(const ShareKey& key, const KeyedBlockShape& shape, std::uint64_t weight) {
    const SecretReader reader(key.share);
    const std::uint64_t side = shape.side;
    const std::uint64_t area = side * side;
    for (std::uint64_t by = 0; by < shape.blocksHigh; ++by)
        for (std::uint64_t bx = 0; bx < shape.blocksWide; ++bx) {
            const auto black = [&](std::uint64_t q) {
                return reader.Black(static_cast<int>(by * side + q / side),
                                    static_cast<int>(bx * side + q % side));
            };
            std::uint64_t count = 0;
            for (std::uint64_t q = 0; q < shape.period; ++q)
                count += black(q) ? 1 : 0;
            const std::string x = std::to_string(bx * side);
            const std::string y = std::to_string(by * side);
            if (count != weight)
                return MakeFault(Failure::kSplitKeyBlockWeight,
                                 {key.name, x, y, std::to_string(count), std::to_string(weight)});
            if (!shape.filler)
                for (std::uint64_t q = shape.period; q < area; ++q)
                    if (black(q) != black(q % shape.period))
                        return MakeFault(Failure::kSplitKeyBlockRepeat, {key.name, x, y});
        }
    return {};
}

KeyedArrangement::KeyedArrangement(const std::vector<Pattern>& white,
                                   const std::vector<Pattern>& black, int participant)
    : m_arranged(white.size()) {
    for (int dark = 0; dark < 2; ++dark)
        for (const Pattern p : dark != 0 ? black : white)
            m_groups[dark][(p >> participant) & 1].push_back(p);
}

const Pattern* KeyedArrangement::Arrange(bool dark, const std::uint8_t* keyBlack,
                                         RandomSource& random) {
    std::vector<Pattern>(&groups)[2] = m_groups[dark ? 1 : 0];
    std::size_t next[2] = {0, 0};
    for (auto& group : groups)
        ShuffleColumns(group.data(), group.size(), random);
    for (std::size_t q = 0; q < m_arranged.size(); ++q) {
        const int colour = keyBlack[q] != 0 ? 1 : 0;
        m_arranged[q] = groups[colour][next[colour]++];
    }
    return m_arranged.data();
}

} // namespace lumisplit
