#pragma once
// The methods given a key share (SplitJob.key), for shares/ alone: the other
// shares are drawn given the key's pixels, so that the set is distributed
// exactly as one drawn afresh whose share P came out as the key. Each check
// reads the whole key before anything large is allocated.

#include "shares/PackedShares.h"
#include "shares/Shares.h"

#include <cstdint>
#include <vector>

namespace lumisplit {

// The refusals of any key before a method runs: a method that takes none,
// a participant beyond the n of the basis, a key of another size than the
// shares of this secret by this method with m subpixels.
Outcome CheckKey(const SplitJob& job, int n, std::uint64_t m);

// Share P becomes a copy of the key's pixels, the one share not drawn.
Outcome PutKey(ShareSet& shares, const ShareKey& key);

// Refused when the key has a pixel of a colour that row P of the counts
// never shows.
Outcome CheckKeyPixels(const SplitJob& job, const PatternCounts& counts);

// The random basis column method given the key.
Result<ShareSet> KeyedRandomColumn(const SplitJob& job, const PatternCounts& counts,
                                   const KeyedRandom& random, const Progress& progress);

// How a block method lays the columns: blocks of side x side share pixels,
// position q = a * side + b showing column q mod period, or, with filler,
// column q below period and a random bit beyond.
struct KeyedBlockShape {
    std::uint64_t blocksWide, blocksHigh, side, period;
    bool filler;
};

// The key's pixels a block row at a time, as black flags: read once per
// block row rather than once per subpixel.
class KeyBlockRows {
public:
    KeyBlockRows(const CBmpImage& key, std::uint64_t side);
    // The period subpixels of block (by, bx) into keyBlack (1: black), in
    // block order, position q at row q / side and column q % side.
    void Block(std::uint64_t by, std::uint64_t bx, std::uint64_t count, std::uint8_t* keyBlack);

private:
    SecretReader m_reader;
    std::uint64_t m_side, m_width;
    std::vector<std::uint8_t> m_rows; // side rows of width flags
    std::uint64_t m_blockRow = ~std::uint64_t{0};
};

// Refused unless every block of the key shows, at its first period
// positions, as many black subpixels as row P of the basis (weight), and,
// without filler, the same colour at every position as at q mod period.
Outcome CheckKeyBlocks(const ShareKey& key, const KeyedBlockShape& shape, std::uint64_t weight);

// The columns of both sides arranged so that row P is a given key block:
// uniformly among the orders that do so, by shuffling the columns whose row
// P is black and those whose row P is white apart.
class KeyedArrangement {
public:
    KeyedArrangement(const std::vector<Pattern>& white, const std::vector<Pattern>& black,
                     int participant);
    // The period columns for keyBlack[q] (1: the key's subpixel q is black),
    // which must hold as many black ones as row P.
    template <class Random>
    const Pattern* Arrange(bool dark, const std::uint8_t* keyBlack, Random& random) {
        std::vector<Pattern>(&groups)[2] = m_groups[dark ? 1 : 0];
        for (auto& group : groups)
            ShuffleColumns(group.data(), group.size(), random);
        std::size_t next[2] = {0, 0};
        for (std::size_t q = 0; q < m_arranged.size(); ++q) {
            const int colour = keyBlack[q] != 0 ? 1 : 0;
            m_arranged[q] = groups[colour][next[colour]++];
        }
        return m_arranged.data();
    }

private:
    // [side][row P black]
    std::vector<Pattern> m_groups[2][2];
    std::vector<Pattern> m_arranged;
};

// Row P's black subpixels in a side of the basis.
std::uint64_t RowWeight(const std::vector<Pattern>& side, int participant);

} // namespace lumisplit
