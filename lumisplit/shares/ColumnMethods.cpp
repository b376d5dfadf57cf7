// The two methods that keep the secret's size: one column drawn per pixel,
// from the basis alone (method 0) or from the basis extended by the innocent
// block of the cover images (method 5). Both draw from the pattern counts.

#include "shares/ColumnDraw.h"
#include "shares/ColumnLayout.h"
#include "shares/KeyedMethods.h"
#include "shares/Methods.h"
#include "shares/PackedShares.h"
#include "shares/RowBlocks.h"
#include "shares/ShareChecks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace lumisplit {

namespace {

// Counts whose every column is as likely as any other and whose patterns on
// both sides are cosets of one linear space: a column is its side's offset
// XOR the basis patterns picked by `bits` fair bits. Then 64 pixels take
// `bits` words of the stream, and each share is a XOR of those words and the
// secret: for (2,2), share 1 = r XOR secret, share 2 = r.
struct AffineColumns {
    int bits = 0;
    std::array<Pattern, kMaxParticipants> basis{};
    Pattern white = 0, black = 0; // the offset of each side
};

// Reduces the patterns to an echelon basis of their span; answers its size.
int Span(std::vector<Pattern> patterns, std::array<Pattern, kMaxParticipants>& basis) {
    int rank = 0;
    for (int bit = kMaxParticipants - 1; bit >= 0; --bit) {
        const auto pivot = std::find_if(patterns.begin(), patterns.end(),
                                        [bit](Pattern p) { return ((p >> bit) & 1) != 0; });
        if (pivot == patterns.end())
            continue;
        const Pattern row = *pivot;
        patterns.erase(pivot);
        for (Pattern& p : patterns)
            if (((p >> bit) & 1) != 0)
                p = static_cast<Pattern>(p ^ row);
        basis[static_cast<std::size_t>(rank++)] = row;
    }
    return rank;
}

std::optional<AffineColumns> AffineForm(const PatternCounts& counts) {
    const std::size_t size = counts.white.size();
    if (counts.black.size() != size || !std::has_single_bit(size))
        return std::nullopt;
    for (const auto* side : {&counts.white, &counts.black})
        for (const PatternCount& entry : *side)
            if (entry.count != side->front().count)
                return std::nullopt;
    AffineColumns form;
    form.white = counts.white.front().pattern;
    form.black = counts.black.front().pattern;
    form.bits = std::countr_zero(size);
    // 2^bits patterns a side lie in one coset exactly when the differences
    // of both sides span no more than `bits` dimensions.
    std::vector<Pattern> differences;
    for (const PatternCount& entry : counts.white)
        differences.push_back(static_cast<Pattern>(entry.pattern ^ form.white));
    for (const PatternCount& entry : counts.black)
        differences.push_back(static_cast<Pattern>(entry.pattern ^ form.black));
    if (Span(differences, form.basis) != form.bits)
        return std::nullopt;
    return form;
}

// The affine form's words as masks per participant: a share's black word is
// offset ^ (dark & flip) ^ the planes its picks keep. Every mask is all ones
// or all zeros, so the same sum holds for words in stored byte order.
struct AffineMasks {
    explicit AffineMasks(const AffineColumns& form, int n) {
        for (int p = 0; p < n; ++p) {
            const auto at = static_cast<std::size_t>(p);
            offset[at] = Spread(form.white, p);
            flip[at] = Spread(form.white ^ form.black, p);
            for (int j = 0; j < form.bits; ++j)
                pick[at][static_cast<std::size_t>(j)] =
                    Spread(form.basis[static_cast<std::size_t>(j)], p);
        }
    }
    std::uint64_t Black(std::size_t p, std::uint64_t dark,
                        const std::array<std::uint64_t, kMaxParticipants>& planes, int bits) const {
        std::uint64_t black = offset[p] ^ (dark & flip[p]);
        for (int j = 0; j < bits; ++j)
            black ^= planes[static_cast<std::size_t>(j)] & pick[p][static_cast<std::size_t>(j)];
        return black;
    }
    std::array<std::uint64_t, kMaxParticipants> offset{}, flip{};
    std::array<std::array<std::uint64_t, kMaxParticipants>, kMaxParticipants> pick{};
};

// A word of the stream as the packed row stores it: its most significant bit
// (the leftmost pixel's) in the first byte.
std::uint64_t StoredOrder(std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_bswap64(word);
    return word;
}

Result<ShareSet> AffineRandomColumn(const SplitJob& job, int n, const AffineColumns& form,
                                    const KeyedRandom& random, const Progress& progress) {
    const SecretReader reader(job.secret);
    const int width = job.secret.Width();
    const AffineMasks masks(form, n);
    // A 1-bit secret's whole words are worked in place, as stored: no
    // unpacking, no call per word.
    const int stored = job.secret.biBitCount == 1 ? width / kWordPixels * kWordPixels : 0;
    return LayRows(job, n, random, progress, [&](ChaChaStream& stream, ShareSet& shares) {
        // The planes of a row's whole words, drawn first in the stream's order
        // (word by word, plane by plane), so that each share's row is then one
        // tight pass.
        std::vector<std::uint64_t> rowPlanes(static_cast<std::size_t>(stored / kWordPixels) *
                                             static_cast<std::size_t>(form.bits));
        return [&, width, n, stored, bits = form.bits,
                rowPlanes = std::move(rowPlanes)](int y) mutable {
            const ShareRows rows = RowsOf(shares, n, y);
            for (std::uint64_t& plane : rowPlanes)
                plane = StoredOrder(stream.Word());
            const std::uint8_t* secretRow = job.secret.Row(y);
            const auto words = static_cast<std::size_t>(stored / kWordPixels);
            for (int p = 0; p < n; ++p) {
                const auto at = static_cast<std::size_t>(p);
                std::uint8_t* out = rows[at];
                if (bits == 1) {
                    const std::uint64_t offset = masks.offset[at], flip = masks.flip[at],
                                        pick = masks.pick[at][0];
                    for (std::size_t w = 0; w < words; ++w) {
                        std::uint64_t white;
                        std::memcpy(&white, secretRow + 8 * w, sizeof white);
                        const std::uint64_t share =
                            ~(offset ^ (~white & flip) ^ (rowPlanes[w] & pick));
                        std::memcpy(out + 8 * w, &share, sizeof share);
                    }
                    continue;
                }
                for (std::size_t w = 0; w < words; ++w) {
                    std::uint64_t white;
                    std::memcpy(&white, secretRow + 8 * w, sizeof white);
                    std::array<std::uint64_t, kMaxParticipants> planes;
                    std::copy_n(rowPlanes.begin() + static_cast<std::ptrdiff_t>(w * bits), bits,
                                planes.begin());
                    const std::uint64_t share = ~masks.Black(at, ~white, planes, bits);
                    std::memcpy(out + 8 * w, &share, sizeof share);
                }
            }
            std::array<std::uint64_t, kMaxParticipants> planes;
            for (int x0 = stored; x0 < width; x0 += kWordPixels) {
                const int count = std::min(kWordPixels, width - x0);
                const std::uint64_t inRow = LeadingBits(count);
                const std::uint64_t dark = ~reader.WhiteBits(y, x0, count) & inRow;
                for (int j = 0; j < bits; ++j)
                    planes[static_cast<std::size_t>(j)] = stream.Word();
                for (int p = 0; p < n; ++p)
                    StoreWhiteBits(rows[static_cast<std::size_t>(p)], x0, count,
                                   ~masks.Black(static_cast<std::size_t>(p), dark, planes, bits) &
                                       inRow);
            }
        };
    });
}

// Any counts: a bounded draw per kPixels pixels (a draw below m^kPixels is
// kPixels independent draws below m), its patterns from a table of the
// (divided) columns when that is small, else from the runs of columns.
// spreadOf(dark, r) answers the spread patterns of the kPixels pixels, the
// first shifted left by kPixels - 1; bit kPixels - 1 - j of dark is set when
// pixel j is black.
template <int kPixels, class SpreadOf>
Result<ShareSet> DrawnRandomColumn(const SplitJob& job, int n, std::uint64_t bound,
                                   const KeyedRandom& random, const Progress& progress,
                                   SpreadOf spreadOf) {
    static_assert(8 % kPixels == 0);
    const SecretReader reader(job.secret);
    const int width = job.secret.Width();
    return LayRows(job, n, random, progress, [&](ChaChaStream& stream, ShareSet& shares) {
        return [&, width, n, draw = BoundedDraw(bound)](int y) mutable {
            const ShareRows rows = RowsOf(shares, n, y);
            BoundedDraw local = draw; // kept in registers through the row
            for (int x0 = 0; x0 < width; x0 += kWordPixels) {
                const int count = std::min(kWordPixels, width - x0);
                const std::uint64_t dark = ~reader.WhiteBits(y, x0, count);
                for (int i0 = 0; i0 < count; i0 += 8) {
                    // Pixels past the row draw too, and are cut off below.
                    std::uint64_t low = 0;
                    std::uint32_t high = 0;
                    for (int c = 0; c < 8; c += kPixels) {
                        const auto pixels =
                            (dark >> (64 - (i0 + c + kPixels))) & ((1u << kPixels) - 1);
                        const SpreadPattern spread = spreadOf(pixels, local.Next(stream));
                        low |= spread.low << (8 - c - kPixels);
                        high |= spread.high << (8 - c - kPixels);
                    }
                    StoreEightPixels(rows, n, x0 + i0, count - i0, {low, high});
                }
            }
            draw = local;
        };
    });
}

// The spread patterns of kPixels pixels for every colour of each and every
// draw below m^kPixels (digit j of the draw, base m, is pixel j's column).
template <int kPixels> std::vector<SpreadPattern> SpreadTable(const ColumnDraw& draw) {
    const std::vector<Pattern> sides[2] = {draw.white.Expanded(), draw.black.Expanded()};
    const std::uint64_t m = draw.columns;
    std::uint64_t draws = 1;
    for (int j = 0; j < kPixels; ++j)
        draws *= m;
    std::vector<SpreadPattern> table(static_cast<std::size_t>(draws) << kPixels);
    for (unsigned dark = 0; dark < (1u << kPixels); ++dark)
        for (std::uint64_t r = 0; r < draws; ++r) {
            SpreadPattern& entry = table[static_cast<std::size_t>((dark * draws) + r)];
            std::uint64_t rest = r;
            for (int j = 0; j < kPixels; ++j, rest /= m) {
                const unsigned black = (dark >> (kPixels - 1 - j)) & 1u;
                const SpreadPattern spread =
                    Spread(sides[black][static_cast<std::size_t>(rest % m)]);
                entry.low |= spread.low << (kPixels - 1 - j);
                entry.high |= spread.high << (kPixels - 1 - j);
            }
        }
    return table;
}

template <int kPixels>
Result<ShareSet> TabledRandomColumn(const SplitJob& job, int n, const ColumnDraw& draw,
                                    const KeyedRandom& random, const Progress& progress) {
    const std::vector<SpreadPattern> table = SpreadTable<kPixels>(draw);
    const std::uint64_t draws = table.size() >> kPixels;
    if (n > 8)
        return DrawnRandomColumn<kPixels>(
            job, n, draws, random, progress,
            [spreads = table.data(), draws](unsigned dark, std::uint64_t r) {
                return spreads[dark * draws + r];
            });
    // Up to 8 participants: half the table to look up in.
    std::vector<std::uint64_t> lows;
    lows.reserve(table.size());
    for (const SpreadPattern& spread : table)
        lows.push_back(spread.low);
    return DrawnRandomColumn<kPixels>(
        job, n, draws, random, progress,
        [spreads = lows.data(), draws](unsigned dark, std::uint64_t r) {
            return SpreadPattern{.low = spreads[dark * draws + r]};
        });
}

// Pixels per draw for a table within kLargestTable: 8, 4, 2 or 1 (0 when
// not even one pixel's table fits).
int PixelsPerDraw(std::uint64_t m) {
    for (int pixels = 8; pixels >= 1; pixels /= 2) {
        std::uint64_t entries = std::uint64_t{1} << pixels;
        // Divided rather than multiplied: m of an optimal pair kept as counts
        // runs far past where the product would wrap.
        for (int j = 0; j < pixels && entries <= kLargestTable; ++j)
            entries = m > kLargestTable / entries ? kLargestTable + 1 : entries * m;
        if (entries <= kLargestTable)
            return pixels;
    }
    return 0;
}

} // namespace

Result<ShareSet> RandomBasisColumn(const SplitJob& job, const PatternCounts& counts,
                                   const KeyedRandom& random, const Progress& progress) {
    if (job.key)
        return KeyedRandomColumn(job, counts, random, progress);
    if (const std::optional<AffineColumns> form = AffineForm(counts))
        return AffineRandomColumn(job, counts.n, *form, random, progress);
    const ColumnDraw draw(counts);
    switch (PixelsPerDraw(draw.columns)) {
    case 8:
        return TabledRandomColumn<8>(job, counts.n, draw, random, progress);
    case 4:
        return TabledRandomColumn<4>(job, counts.n, draw, random, progress);
    case 2:
        return TabledRandomColumn<2>(job, counts.n, draw, random, progress);
    case 1:
        return TabledRandomColumn<1>(job, counts.n, draw, random, progress);
    default:
        return DrawnRandomColumn<1>(job, counts.n, draw.columns, random, progress,
                                    [&draw](unsigned dark, std::uint64_t r) {
                                        return Spread((dark != 0 ? draw.black : draw.white).At(r));
                                    });
    }
}

Result<ShareSet> ExtendedPreserveSize(const SplitJob& job, const PatternCounts& counts,
                                      const KeyedRandom& random, const Progress& progress) {
    const int n = counts.n;
    const std::uint64_t m = counts.m;
    // The basis columns, white ones then black ones, as spreads when few.
    const ColumnRuns white(counts.white, 1);
    const ColumnRuns black(counts.black, 1);
    std::vector<SpreadPattern> table;
    if (m <= kLargestTable)
        for (const ColumnRuns* side : {&white, &black})
            for (const Pattern pattern : side->Expanded())
                table.push_back(Spread(pattern));
    const SpreadPattern allBlack = Spread(static_cast<Pattern>((1u << n) - 1));
    const SecretReader reader(job.secret);
    const std::vector<SecretReader> coverReaders(job.covers.begin(), job.covers.end());
    const int width = job.secret.Width();
    return LayRows(job, n, random, progress, [&](ChaChaStream& stream, ShareSet& shares) {
        // Columns m ... m+n-1 are the innocent block.
        return
            [&, width, n, m, draw = BoundedDraw(m + static_cast<std::uint64_t>(n))](int y) mutable {
                const ShareRows rows = RowsOf(shares, n, y);
                BoundedDraw local = draw; // kept in registers through the row
                for (int x0 = 0; x0 < width; x0 += kWordPixels) {
                    const int count = std::min(kWordPixels, width - x0);
                    const std::uint64_t dark = ~reader.WhiteBits(y, x0, count);
                    std::array<std::uint64_t, kMaxParticipants> coverWhite{};
                    for (int p = 0; p < n; ++p)
                        coverWhite[static_cast<std::size_t>(p)] =
                            coverReaders[static_cast<std::size_t>(p)].WhiteBits(y, x0, count);
                    for (int i0 = 0; i0 < count; i0 += 8) {
                        SpreadPattern gathered;
                        for (int k = 0; k < 8; ++k) {
                            const int i = i0 + k;
                            const std::uint64_t c = local.Next(stream);
                            const std::uint64_t side = (dark >> (63 - i)) & 1; // 1: black
                            SpreadPattern spread = allBlack;
                            if (c < m && !table.empty()) {
                                spread = table[side * m + c];
                            } else if (c < m) {
                                spread = Spread((side != 0 ? black : white).At(c));
                            } else {
                                // Black for all but participant j, who shows their cover.
                                const auto j = static_cast<unsigned>(c - m);
                                const std::uint64_t shows = (coverWhite[j] >> (63 - i)) & 1;
                                if (j < 8)
                                    spread.low &= ~(shows << (8 * j));
                                else
                                    spread.high &= ~static_cast<std::uint32_t>(shows);
                            }
                            gathered.low |= spread.low << (7 - k);
                            gathered.high |= spread.high << (7 - k);
                        }
                        StoreEightPixels(rows, n, x0 + i0, count - i0, gathered);
                    }
                }
                draw = local;
            };
    });
}

} // namespace lumisplit
