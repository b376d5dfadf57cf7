#pragma once
// What the methods that draw one column per pixel share: laying the shares a
// block of rows per stream, and column patterns spread into the packed rows.

#include "random/RandomSource.h"
#include "shares/PackedShares.h"
#include "shares/RowBlocks.h"
#include "shares/ShareChecks.h"

#include <algorithm>
#include <cstdint>

namespace lumisplit {

inline constexpr int kWordPixels = 64;
// A table of at most this many entries (16 bytes each) stays in the cache.
inline constexpr std::uint64_t kLargestTable = 8192;

// The shares the job hands back when of the secret's size (every pixel of
// theirs is laid again; their padding stays 0), else blank ones.
inline Result<ShareSet> SharesToLay(const SplitJob& job, int n) {
    const CBmpImage& secret = job.secret;
    if (job.layOver && job.layOver->size() == static_cast<std::size_t>(n) &&
        std::ranges::all_of(*job.layOver, [&secret](const CBmpImage& share) {
            return share.Width() == secret.Width() && share.Height() == secret.Height();
        }))
        return std::move(*job.layOver);
    return MakeBlankShares(n, static_cast<std::uint64_t>(secret.Width()),
                           static_cast<std::uint64_t>(secret.Height()));
}

// Shares of the secret's size, a block of rows per stream:
// makeRowLayer(stream, shares) answers layRow(y), which lays row y of every
// share.
template <class MakeRowLayer>
Result<ShareSet> LayRows(const SplitJob& job, int n, const KeyedRandom& random,
                         const Progress& progress, MakeRowLayer makeRowLayer) {
    const CBmpImage& secret = job.secret;
    auto shares = SharesToLay(job, n);
    if (!shares)
        return shares;
    const bool laid =
        ForEachRowBlock(static_cast<std::uint64_t>(secret.Height()), job.threads, progress,
                        [&](std::uint64_t block, std::uint64_t first, std::uint64_t end) {
                            ChaChaStream stream = random.Stream(block);
                            auto layRow = makeRowLayer(stream, *shares);
                            for (std::uint64_t y = first; y < end; ++y)
                                layRow(static_cast<int>(y));
                            return true;
                        });
    if (!laid)
        return ShareSet(); // stopped: the half-made shares go
    return shares;
}

// All ones where bit p of the pattern is set, else all zeros.
inline std::uint64_t Spread(Pattern pattern, int p) {
    return std::uint64_t{0} - ((static_cast<unsigned>(pattern) >> p) & 1u);
}

// A column pattern spread for packing eight pixels at once: bit p of the
// pattern at bit 8p (participants 0 to 7), participant 8 apart. Eight
// pixels' spreads shifted by 7 ... 0 and ORed hold each participant's byte of
// share bits in their byte p.
struct SpreadPattern {
    std::uint64_t low = 0;
    std::uint32_t high = 0;
};

inline SpreadPattern Spread(Pattern pattern) {
    SpreadPattern spread;
    for (int p = 0; p < 8; ++p)
        spread.low |= std::uint64_t{(static_cast<unsigned>(pattern) >> p) & 1u} << (8 * p);
    spread.high = (static_cast<unsigned>(pattern) >> 8) & 1u;
    return spread;
}

// Eight pixels from pixel x (a multiple of 8) of every share row, of which
// the first `left` (cut to 8) lie in the row, from their gathered spreads.
inline void StoreEightPixels(const ShareRows& rows, int n, int x, int left,
                             const SpreadPattern& gathered) {
    const unsigned keep = left >= 8 ? 0xFFu : (0xFFu << (8 - left)) & 0xFFu;
    const auto byte = static_cast<std::size_t>(x / 8);
    for (int p = 0; p < n && p < 8; ++p)
        rows[static_cast<std::size_t>(p)][byte] =
            static_cast<std::uint8_t>(~(gathered.low >> (8 * p)) & keep);
    if (n > 8)
        rows[8][byte] = static_cast<std::uint8_t>(~gathered.high & keep);
}

} // namespace lumisplit
