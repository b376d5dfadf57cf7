/*
 * Builds the neighbour signal and counts where two signals agree at an offset, working on 64
 * points at a time.
 */
#include "align/Signal.h"

#include <algorithm>
#include <bit>

namespace lumisplit::align {

BitGrid NeighbourSignal(const BitGrid& points) {
    BitGrid signal(std::max(0, points.Width() - 1), points.Height());
    const std::size_t words = signal.WordsPerRow();
    for (int y = 0; y < points.Height(); ++y) {
        std::uint64_t* row = signal.Row(y);
        for (std::size_t w = 0; w < words; ++w) {
            const int x = static_cast<int>(w * 64);
            // XNOR of the row with the same row read one column further on, so equal neighbours
            // give 1.
            row[w] = ~(points.Bits64(y, x) ^ points.Bits64(y, x + 1));
        }
        // Bits past the width stay 0, as BitGrid keeps them.
        if (const int tail = signal.Width() % 64; tail != 0 && words > 0)
            row[words - 1] &= (std::uint64_t{1} << tail) - 1;
    }
    return signal;
}

Agreement AgreementAt(const BitGrid& a, const BitGrid& b, int dx, int dy, int rowStep) {
    Agreement counted;
    const int left = std::max(0, dx);
    const int right = std::min(a.Width(), b.Width() + dx);
    const int top = std::max(0, dy);
    const int bottom = std::min(a.Height(), b.Height() + dy);
    if (left >= right || top >= bottom)
        return counted;
    for (int y = top; y < bottom; y += rowStep) {
        for (int x = left; x < right; x += 64) {
            const int count = std::min(64, right - x);
            // Shifting a 64-bit value by 64 is undefined, so a full word gets its mask separately.
            // A shorter tail keeps only its low `count` bits.
            const std::uint64_t mask =
                count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
            const std::uint64_t differ = a.Bits64(y, x) ^ b.Bits64(y - dy, x - dx);
            counted.agree += static_cast<std::uint64_t>(count - std::popcount(differ & mask));
        }
        // The count grows once per sampled row, so Part is the agreeing fraction over the sampled
        // rows only. A rowStep of 2 halves the work.
        counted.pairs += static_cast<std::uint64_t>(right - left);
    }
    return counted;
}

} // namespace lumisplit::align
