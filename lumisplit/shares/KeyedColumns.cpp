// Random basis column given a key share: each pixel's column is drawn from
// the columns of its side whose row P has the key's colour there, uniformly
// by count. Row P alone is alike in S0 and S1, so a uniform key pixel and
// this draw give every column exactly its share of the scheme's.

#include "shares/ColumnDraw.h"
#include "shares/ColumnLayout.h"
#include "shares/KeyedMethods.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>

namespace lumisplit {

namespace {

// The columns of each case (secret pixel dark, key pixel black), at
// sides[dark * 2 + keyBlack], divided by their common factor: a draw below
// columns[case] picks one (0 columns: the case never occurs).
struct KeyedDraw {
    std::array<std::uint64_t, 4> columns{}; // per case; 0 when it cannot occur
    std::array<std::vector<PatternCount>, 4> sides;
};

KeyedDraw Condition(const PatternCounts& counts, int participant) {
    KeyedDraw draw;
    for (int dark = 0; dark < 2; ++dark)
        for (const PatternCount& entry : dark != 0 ? counts.black : counts.white) {
            const int keyBlack = (entry.pattern >> participant) & 1;
            draw.sides[static_cast<std::size_t>(dark * 2 + keyBlack)].push_back(entry);
        }
    for (std::size_t c = 0; c < 4; ++c) {
        std::uint64_t factor = 0;
        for (const PatternCount& entry : draw.sides[c])
            factor = std::gcd(factor, entry.count);
        for (PatternCount& entry : draw.sides[c]) {
            entry.count /= factor;
            draw.columns[c] += entry.count;
        }
    }
    return draw;
}

} // namespace

Outcome CheckKeyPixels(const SplitJob& job, const PatternCounts& counts) {
    const ShareKey& key = *job.key;
    const KeyedDraw draw = Condition(counts, key.participant);
    const SecretReader reader(key.share);
    for (int keyBlack = 0; keyBlack < 2; ++keyBlack) {
        if (draw.columns[static_cast<std::size_t>(keyBlack)] != 0 &&
            draw.columns[static_cast<std::size_t>(2 + keyBlack)] != 0)
            continue;
        for (int y = 0; y < key.share.Height(); ++y)
            for (int x = 0; x < key.share.Width(); ++x)
                if (reader.Black(y, x) == (keyBlack != 0))
                    return MakeFault(Failure::kSplitKeyPixel,
                                     {key.name, std::to_string(x), std::to_string(y),
                                      std::to_string(key.participant + 1)});
    }
    return {};
}

Result<ShareSet> KeyedRandomColumn(const SplitJob& job, const PatternCounts& counts,
                                   const KeyedRandom& random, const Progress& progress) {
    const int n = counts.n;
    const KeyedDraw draw = Condition(counts, job.key->participant);
    // Each case's columns, as spreads when few; a case of a single column
    // needs no draw.
    std::vector<ColumnRuns> runs;
    std::array<std::vector<SpreadPattern>, 4> spreads;
    std::array<Pattern, 4> only{};
    bool fixed = true;
    for (std::size_t c = 0; c < 4; ++c) {
        runs.emplace_back(draw.sides[c], 1);
        if (draw.columns[c] <= kLargestTable)
            for (const Pattern pattern : runs[c].Expanded())
                spreads[c].push_back(Spread(pattern));
        if (draw.columns[c] != 0)
            only[c] = runs[c].At(0);
        fixed = fixed && draw.columns[c] <= 1;
    }
    const SecretReader secret(job.secret);
    const SecretReader key(job.key->share);
    const int width = job.secret.Width();
    if (fixed) // each share a function of the secret's and the key's pixels: whole words
        return LayRows(job, n, random, progress, [&](ChaChaStream&, ShareSet& shares) {
            return [&, width, n](int y) {
                const ShareRows rows = RowsOf(shares, n, y);
                for (int x0 = 0; x0 < width; x0 += kWordPixels) {
                    const int count = std::min(kWordPixels, width - x0);
                    const std::uint64_t inRow = LeadingBits(count);
                    const std::uint64_t dark = ~secret.WhiteBits(y, x0, count) & inRow;
                    const std::uint64_t keyBlack = ~key.WhiteBits(y, x0, count) & inRow;
                    const std::array<std::uint64_t, 4> masks = {
                        ~dark & ~keyBlack & inRow, ~dark & keyBlack, dark & ~keyBlack & inRow,
                        dark & keyBlack};
                    for (int p = 0; p < n; ++p) {
                        std::uint64_t black = 0;
                        for (std::size_t c = 0; c < 4; ++c)
                            black |= masks[c] & Spread(only[c], p);
                        StoreWhiteBits(rows[static_cast<std::size_t>(p)], x0, count,
                                       ~black & inRow);
                    }
                }
            };
        });
    return LayRows(job, n, random, progress, [&](ChaChaStream& stream, ShareSet& shares) {
        return [&, width, n](int y) {
            std::array<BoundedDraw, 4> draws = {
                BoundedDraw(std::max<std::uint64_t>(draw.columns[0], 1)),
                BoundedDraw(std::max<std::uint64_t>(draw.columns[1], 1)),
                BoundedDraw(std::max<std::uint64_t>(draw.columns[2], 1)),
                BoundedDraw(std::max<std::uint64_t>(draw.columns[3], 1))};
            const ShareRows rows = RowsOf(shares, n, y);
            for (int x0 = 0; x0 < width; x0 += kWordPixels) {
                const int count = std::min(kWordPixels, width - x0);
                const std::uint64_t dark = ~secret.WhiteBits(y, x0, count);
                const std::uint64_t keyBlack = ~key.WhiteBits(y, x0, count);
                for (int i0 = 0; i0 < count; i0 += 8) {
                    SpreadPattern gathered;
                    for (int k = 0; k < 8 && i0 + k < count; ++k) {
                        const int i = i0 + k;
                        const auto c = static_cast<std::size_t>(((dark >> (63 - i)) & 1) * 2 +
                                                                ((keyBlack >> (63 - i)) & 1));
                        const std::uint64_t r = draw.columns[c] > 1 ? draws[c].Next(stream) : 0;
                        const SpreadPattern spread = spreads[c].empty()
                                                         ? Spread(runs[c].At(r))
                                                         : spreads[c][static_cast<std::size_t>(r)];
                        gathered.low |= spread.low << (7 - k);
                        gathered.high |= spread.high << (7 - k);
                    }
                    StoreEightPixels(rows, n, x0 + i0, count - i0, gathered);
                }
            }
        };
    });
}

} // namespace lumisplit
