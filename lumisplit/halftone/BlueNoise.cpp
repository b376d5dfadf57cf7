// Ulichney's void-and-cluster method: dots are placed one at a time where the
// pattern is emptiest (and removed where it is most crowded), the crowding
// measured by a Gaussian filter that wraps around the edges, so the mask tiles
// without seams. The order of placement is each cell's rank.

#include "halftone/Masks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lumisplit {

namespace {

// The filter's spread in cells, Ulichney's choice.
constexpr double kSigma = 1.5;
// Beyond this many cells the filter is below 1e-6 of its peak: the energy is
// updated only within it.
constexpr int kReach = 8;
// Share of the cells that the starting pattern sets.
constexpr double kStartShare = 0.1;

class Pattern {
public:
    explicit Pattern(int size)
        : m_size(size), m_count(static_cast<std::size_t>(size) * size), m_dots(m_count, 0),
          m_energy(m_count, 0.0), m_kernel(m_count) {
        for (int dy = 0; dy < size; ++dy)
            for (int dx = 0; dx < size; ++dx) {
                const int wy = std::min(dy, size - dy), wx = std::min(dx, size - dx);
                m_kernel[static_cast<std::size_t>(dy) * size + dx] =
                    std::exp(-(wx * wx + wy * wy) / (2 * kSigma * kSigma));
            }
    }

    std::size_t Cells() const { return m_count; }
    bool Dot(std::size_t cell) const { return m_dots[cell] != 0; }

    void Set(std::size_t cell, bool dot) {
        m_dots[cell] = dot;
        const double sign = dot ? 1.0 : -1.0;
        const int cy = static_cast<int>(cell) / m_size, cx = static_cast<int>(cell) % m_size;
        const int reach = std::min(kReach, m_size / 2 - 1);
        for (int oy = -reach; oy <= reach; ++oy) {
            const int y = (cy + oy + m_size) % m_size, dy = (oy + m_size) % m_size;
            for (int ox = -reach; ox <= reach; ++ox) {
                const int x = (cx + ox + m_size) % m_size, dx = (ox + m_size) % m_size;
                m_energy[static_cast<std::size_t>(y) * m_size + x] +=
                    sign * m_kernel[static_cast<std::size_t>(dy) * m_size + dx];
            }
        }
    }

    // The most crowded dot (dot = true) or the emptiest free cell (dot = false).
    std::size_t Extreme(bool dot) const {
        std::size_t best = m_count;
        for (std::size_t i = 0; i < m_count; ++i) {
            if (Dot(i) != dot)
                continue;
            if (best == m_count ||
                (dot ? m_energy[i] > m_energy[best] : m_energy[i] < m_energy[best]))
                best = i;
        }
        return best;
    }

private:
    int m_size;
    std::size_t m_count;
    std::vector<std::uint8_t> m_dots;
    std::vector<double> m_energy;
    std::vector<double> m_kernel;
};

// A fixed sequence, so every run makes the same mask.
std::uint64_t NextRandom(std::uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

} // namespace

std::vector<int> VoidAndClusterRanks(int size) {
    Pattern pattern(size);
    const std::size_t cells = pattern.Cells();
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    const std::size_t start =
        std::max<std::size_t>(1, static_cast<std::size_t>(cells * kStartShare));
    for (std::size_t placed = 0; placed < start;) {
        const std::size_t cell = NextRandom(state) % cells;
        if (!pattern.Dot(cell)) {
            pattern.Set(cell, true);
            ++placed;
        }
    }
    // Even out the start: move the most crowded dot to the emptiest cell until
    // that would put it back where it was.
    for (std::size_t moves = 0; moves < cells; ++moves) {
        const std::size_t crowded = pattern.Extreme(true);
        pattern.Set(crowded, false);
        const std::size_t empty = pattern.Extreme(false);
        pattern.Set(empty, true);
        if (empty == crowded)
            break;
    }

    std::vector<int> ranks(cells);
    // The start's dots get the low ranks, the most crowded one the highest of them.
    Pattern removal = pattern;
    for (std::size_t rank = start; rank-- > 0;) {
        const std::size_t crowded = removal.Extreme(true);
        removal.Set(crowded, false);
        ranks[crowded] = static_cast<int>(rank);
    }
    // The remaining cells in order of emptiness.
    for (std::size_t rank = start; rank < cells; ++rank) {
        const std::size_t empty = pattern.Extreme(false);
        pattern.Set(empty, true);
        ranks[empty] = static_cast<int>(rank);
    }
    return ranks;
}

} // namespace lumisplit
