// The methods that lay a square block of subpixels per secret pixel (or, for
// pixel sampling, per block of the secret) into every share.

#include "random/RandomSource.h"
#include "shares/ColumnDraw.h"
#include "shares/KeyedMethods.h"
#include "shares/Methods.h"
#include "shares/PackedShares.h"
#include "shares/RowBlocks.h"
#include "shares/ShareChecks.h"
#include "shares/ShareGeometry.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace lumisplit {

namespace {

// What a block shows at the positions past its `period` columns.
enum class Beyond {
    kRepeat, // the columns again, from the first
    kFiller, // a fresh random bit each
};

// Lays rows of blocksWide blocks of side x side pixels into every share.
// prepare(by, bx) makes the draws of one block and answers its `period`
// column patterns, in their permuted order. Block position q = a * side + b
// (block row a, block column b) shows column q mod period, or, with filler,
// column q for q < period and a fresh random bit beyond. Filler bits are drawn
// after prepare, participant by participant, in position order.
struct BlockShape {
    int blocksWide, side;
    std::int64_t period; // pixel sampling's m may be any count of the secret's pixels
    Beyond beyond;
};

// What prepare answers for one block: its `period` column patterns, in their
// permuted order, or (blocks of up to 8 x 8 only) straight away each
// participant's row of them, one bit per column, column j at bit 63 - j, 1
// where white.
struct PreparedBlock {
    const Pattern* columns = nullptr;
    const std::uint64_t* rows = nullptr;
};

// Blocks of up to 8 x 8: a participant's whole block fits one 64-bit word
// (position q at bit 63 - q), so each block row is one shift. The blocks of a
// stretch of a block row are prepared first, in order, and then every share row
// is written in one sweep.
template <class Prepare>
void LaySmallBlocks(ShareSet& shares, const BlockShape& shape, int firstRow, int endRow,
                    ChaChaStream& random, Prepare& prepare) {
    constexpr int kStretch = 1024; // blocks; a multiple of 8, so stretches start on a byte
    const int n = static_cast<int>(shares.size());
    const int side = shape.side;
    const auto period = static_cast<int>(shape.period); // at most 64 here
    const int area = side * side;
    // Every block row shows the same columns when the period divides the side.
    const bool filler = shape.beyond == Beyond::kFiller;
    const bool sameRows = !filler && side % period == 0;
    const int shown = sameRows ? side : area; // the positions written from the block word
    std::vector<std::uint64_t> blocks(static_cast<std::size_t>(n) * kStretch);
    for (int by = firstRow; by < endRow; ++by) {
        for (int bx0 = 0; bx0 < shape.blocksWide; bx0 += kStretch) {
            const int count = std::min(kStretch, shape.blocksWide - bx0);
            for (int i = 0; i < count; ++i) {
                const PreparedBlock prepared = prepare(by, bx0 + i);
                for (int p = 0; p < n; ++p) {
                    std::uint64_t white = 0; // the participant's row, one bit per column
                    if (prepared.rows)
                        white = prepared.rows[p];
                    else
                        for (int j = 0; j < period; ++j)
                            white |=
                                std::uint64_t{(~static_cast<unsigned>(prepared.columns[j]) >> p) &
                                              1u}
                                << (63 - j);
                    std::uint64_t block = white;
                    if (filler) {
                        for (int q = period; q < area; ++q)
                            if (!random.Bit()) // an odd draw is black
                                block |= std::uint64_t{1} << (63 - q);
                    } else {
                        for (int q = period; q < shown; q += period)
                            block |= white >> q;
                    }
                    blocks[static_cast<std::size_t>(p) * kStretch + static_cast<std::size_t>(i)] =
                        block;
                }
            }
            for (int p = 0; p < n; ++p) {
                const std::uint64_t* row = &blocks[static_cast<std::size_t>(p) * kStretch];
                CBmpImage& share = shares[static_cast<std::size_t>(p)];
                const std::size_t start = static_cast<std::size_t>(bx0) * side / 8;
                for (int a = 0; a < side; ++a) {
                    std::uint8_t* out = share.Row(by * side + a) + start;
                    if (a > 0 && sameRows) {
                        std::memcpy(out, share.Row(by * side) + start,
                                    (static_cast<std::size_t>(count) * side + 7) / 8);
                        continue;
                    }
                    BitWriter writer(out);
                    for (int i = 0; i < count; ++i)
                        writer.PutBits((row[i] << (a * side)) >> (64 - side), side);
                    writer.Flush();
                }
            }
        }
    }
}

// Any side, one pixel at a time.
template <class Prepare>
void LayLargeBlocks(ShareSet& shares, const BlockShape& shape, int firstRow, int endRow,
                    ChaChaStream& random, Prepare& prepare) {
    const int n = static_cast<int>(shares.size());
    const int side = shape.side;
    const std::int64_t period = shape.period;
    const std::int64_t area = std::int64_t{side} * side;
    const bool filler = shape.beyond == Beyond::kFiller;
    const std::int64_t fillerCount = filler ? area - period : 0;
    std::vector<std::uint8_t> fillerWhite(static_cast<std::size_t>(n * fillerCount));
    std::vector<BitWriter> writers(static_cast<std::size_t>(n) * static_cast<std::size_t>(side));
    for (int by = firstRow; by < endRow; ++by) {
        for (int p = 0; p < n; ++p)
            for (int a = 0; a < side; ++a)
                writers[static_cast<std::size_t>(p) * side + static_cast<std::size_t>(a)] =
                    BitWriter(shares[static_cast<std::size_t>(p)].Row(by * side + a));
        for (int bx = 0; bx < shape.blocksWide; ++bx) {
            const Pattern* columns = prepare(by, bx).columns;
            for (auto& bit : fillerWhite)
                bit = random.Bit() ? 0 : 1; // an odd draw is black
            for (int p = 0; p < n; ++p) {
                BitWriter* rows = &writers[static_cast<std::size_t>(p) * side];
                const std::uint8_t* fill = fillerWhite.data() + p * fillerCount;
                std::int64_t q = 0;
                std::int64_t j = 0;
                for (int a = 0; a < side; ++a) {
                    for (int b = 0; b < side; ++b, ++q) {
                        if (q >= period && filler) {
                            rows[a].Put(fill[q - period]);
                            continue;
                        }
                        rows[a].Put((~static_cast<unsigned>(columns[j]) >> p) & 1u);
                        if (++j == period)
                            j = 0;
                    }
                }
            }
        }
        for (auto& writer : writers)
            writer.Flush();
    }
}

// Block rows firstRow ... endRow - 1, drawn from one stream.
template <class Prepare>
void LayBlocks(ShareSet& shares, const BlockShape& shape, int firstRow, int endRow,
               ChaChaStream& random, Prepare& prepare) {
    if (shape.side <= 8)
        LaySmallBlocks(shares, shape, firstRow, endRow, random, prepare);
    else
        LayLargeBlocks(shares, shape, firstRow, endRow, random, prepare);
}

// How the secret's pixels become blocks of the shares: every block of
// stride x stride secret pixels becomes a side x side block in every share.
struct BlockScale {
    int stride;
    std::uint64_t side;
    Beyond beyond;
};

struct BlockPlan {
    int participants;
    std::int64_t period; // column patterns per block
    BlockScale scale;
};

// The shares by plan (a secret cut to whole blocks; only each block's first
// pixel is read), a block of block rows per stream and thread.
// makeChoose() answers the choice of one such block of rows (with state of its
// own): choose(y, x, black, random) makes the draws of the block whose first
// pixel is (y, x) and answers its `period` column patterns.
template <class MakeChoose>
Result<ShareSet> LaySecretBlocks(const SplitJob& job, const BlockPlan& plan,
                                 const KeyedRandom& random, const Progress& progress,
                                 MakeChoose makeChoose) {
    const CBmpImage& secret = job.secret;
    const int n = plan.participants;
    const int stride = plan.scale.stride;
    const std::uint64_t side = plan.scale.side;
    const auto s = static_cast<std::uint64_t>(stride);
    const auto blocksWide = static_cast<std::uint64_t>(secret.Width()) / s;
    const auto blocksHigh = static_cast<std::uint64_t>(secret.Height()) / s;
    auto shares = MakeBlankShares(n, side * blocksWide, side * blocksHigh);
    if (!shares)
        return shares;
    const SecretReader reader(secret);
    const BlockShape shape{static_cast<int>(blocksWide), static_cast<int>(side), plan.period,
                           plan.scale.beyond};
    const bool laid = ForEachRowBlock(
        blocksHigh, job.threads, progress,
        [&](std::uint64_t block, std::uint64_t first, std::uint64_t end) {
            ChaChaStream stream = random.Stream(block);
            auto choose = makeChoose();
            // The colours of a block row's first pixels, read
            // once per block row.
            std::vector<std::uint8_t> dark(static_cast<std::size_t>(blocksWide));
            int darkRow = -1;
            auto prepare = [&](int by, int bx) {
                const int y = by * stride;
                if (by != darkRow) {
                    if (stride == 1)
                        reader.BlackRow(y, 0, static_cast<int>(blocksWide), dark.data());
                    else
                        for (std::size_t i = 0; i < dark.size(); ++i)
                            dark[i] = reader.Black(y, static_cast<int>(i) * stride) ? 1 : 0;
                    darkRow = by;
                }
                return choose(y, bx * stride, dark[static_cast<std::size_t>(bx)] != 0, stream);
            };
            LayBlocks(*shares, shape, static_cast<int>(first), static_cast<int>(end), stream,
                      prepare);
            return true;
        });
    if (!laid)
        return ShareSet(); // stopped: the half-made shares go
    return shares;
}

// The rows of every order of a few columns: rows[(side * orders + u) * n + p]
// is participant p's row (as PreparedBlock has it) of side 0 (white) or 1
// (black) in order u, orders being m!. Drawing u below m! is then a uniform
// permutation in one draw.
struct Orders {
    std::uint64_t count = 1; // m!
    std::vector<std::uint64_t> rows;
};

Orders EveryOrder(int n, const std::vector<Pattern>& white, const std::vector<Pattern>& black) {
    const std::size_t m = white.size();
    Orders orders;
    for (std::size_t i = 2; i <= m; ++i)
        orders.count *= i;
    for (const std::vector<Pattern>* side : {&white, &black})
        for (std::uint64_t u = 0; u < orders.count; ++u) {
            // u in the factorial number system: each digit picks one of the
            // columns left.
            std::vector<Pattern> left = *side;
            std::vector<Pattern> order;
            for (std::uint64_t rest = u; !left.empty(); rest /= left.size() + 1) {
                const std::size_t pick = static_cast<std::size_t>(rest % left.size());
                order.push_back(left[pick]);
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
            }
            for (int p = 0; p < n; ++p) {
                std::uint64_t row = 0;
                for (std::size_t j = 0; j < m; ++j)
                    row |= std::uint64_t{(~static_cast<unsigned>(order[j]) >> p) & 1u} << (63 - j);
                orders.rows.push_back(row);
            }
        }
    return orders;
}

// Columns few enough to hold every order (720 for 6).
constexpr std::size_t kMostOrderedColumns = 6;

// Blocks whose block rows are all alike (the period divides the side, no
// filler) from a table of orders: per block one draw and `side` bits per
// share, gathered 64 at a time; the other rows of a block row are copies of
// its first.
Result<ShareSet> LayOrderedRows(const SplitJob& job, int n, const Orders& orders,
                                std::size_t period, const BlockScale& scale,
                                const KeyedRandom& random, const Progress& progress) {
    const CBmpImage& secret = job.secret;
    const int stride = scale.stride;
    const auto side = static_cast<int>(scale.side);
    const int blocksWide = secret.Width() / stride;
    const int blocksHigh = secret.Height() / stride;
    auto shares = MakeBlankShares(n, scale.side * static_cast<std::uint64_t>(blocksWide),
                                  scale.side * static_cast<std::uint64_t>(blocksHigh));
    if (!shares)
        return shares;
    // A block row's bits, position 0 the most significant of `side`.
    std::vector<std::uint64_t> firstRows;
    for (const std::uint64_t row : orders.rows) {
        std::uint64_t bits = 0;
        for (int q = 0; q < side; ++q)
            bits = (bits << 1) | ((row >> (63 - static_cast<std::size_t>(q) % period)) & 1);
        firstRows.push_back(bits);
    }
    const SecretReader reader(secret);
    const std::size_t rowBytes = (static_cast<std::size_t>(blocksWide) * side + 7) / 8;
    const bool laid = ForEachRowBlock(
        static_cast<std::uint64_t>(blocksHigh), job.threads, progress,
        [&](std::uint64_t block, std::uint64_t first, std::uint64_t end) {
            ChaChaStream stream = random.Stream(block);
            BoundedDraw draw(orders.count);
            for (auto by = static_cast<int>(first); by < static_cast<int>(end); ++by) {
                const int y = by * stride;
                ShareRows out = RowsOf(*shares, n, by * side);
                std::array<std::uint64_t, kMaxParticipants> held{};
                int bits = 0; // held per share
                // Stores the whole bytes held.
                const auto drain = [&] {
                    for (; bits >= 8; bits -= 8)
                        for (int p = 0; p < n; ++p)
                            *out[static_cast<std::size_t>(p)]++ = static_cast<std::uint8_t>(
                                held[static_cast<std::size_t>(p)] >> (bits - 8));
                };
                for (int bx0 = 0; bx0 < blocksWide; bx0 += 64) {
                    const int count = std::min(64, blocksWide - bx0);
                    std::uint64_t dark = 0;
                    if (stride == 1)
                        dark = ~reader.WhiteBits(y, bx0, count);
                    else
                        for (int i = 0; i < count; ++i)
                            dark |= std::uint64_t{reader.Black(y, (bx0 + i) * stride)} << (63 - i);
                    for (int i = 0; i < count; ++i) {
                        const std::uint64_t u =
                            draw.Next(stream) + ((dark >> (63 - i)) & 1) * orders.count;
                        const std::uint64_t* entry = &firstRows[u * static_cast<std::size_t>(n)];
                        if (bits + side > 64)
                            drain();
                        for (int p = 0; p < n; ++p)
                            held[static_cast<std::size_t>(p)] =
                                (held[static_cast<std::size_t>(p)] << side) | entry[p];
                        bits += side;
                    }
                }
                drain();
                if (bits > 0) // the last bits, the rest of the byte 0
                    for (int p = 0; p < n; ++p)
                        *out[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(
                            held[static_cast<std::size_t>(p)] << (8 - bits));
                for (int p = 0; p < n; ++p) {
                    CBmpImage& share = (*shares)[static_cast<std::size_t>(p)];
                    for (int a = 1; a < side; ++a)
                        std::memcpy(share.Row(by * side + a), share.Row(by * side), rowBytes);
                }
            }
            return true;
        });
    if (!laid)
        return ShareSet(); // stopped: the half-made shares go
    return shares;
}

// Blocks given a key share: the key's block at each place decides which
// positions take a column whose row P is black. The key is checked whole
// before the shares are made.
Result<ShareSet> KeyedBasisBlocks(const SplitJob& job, const BlockPlan& plan,
                                  const std::vector<Pattern>& white,
                                  const std::vector<Pattern>& black, const KeyedRandom& random,
                                  const Progress& progress) {
    const ShareKey& key = *job.key;
    const BlockScale& scale = plan.scale;
    const std::uint64_t side = scale.side;
    const auto period = static_cast<std::uint64_t>(plan.period);
    const KeyedBlockShape shape{
        .blocksWide = static_cast<std::uint64_t>(job.secret.Width() / scale.stride),
        .blocksHigh = static_cast<std::uint64_t>(job.secret.Height() / scale.stride),
        .side = side,
        .period = period,
        .filler = scale.beyond == Beyond::kFiller};
    if (Outcome checked = CheckKeyBlocks(key, shape, RowWeight(white, key.participant)); !checked)
        return std::move(checked).fault();
    return LaySecretBlocks(job, plan, random, progress, [&] {
        return [&, period, rows = KeyBlockRows(key.share, side),
                arrangement = KeyedArrangement(white, black, key.participant),
                keyBlack = std::vector<std::uint8_t>(period)](int y, int x, bool dark,
                                                              ChaChaStream& stream) mutable {
            rows.Block(static_cast<std::uint64_t>(y / scale.stride),
                       static_cast<std::uint64_t>(x / scale.stride), period, keyBlack.data());
            return PreparedBlock{.columns = arrangement.Arrange(dark, keyBlack.data(), stream)};
        };
    });
}

// Methods 1 to 4: each block is built from the chosen side's columns,
// permuted once per block: a few columns by drawing one of their orders,
// more by shuffling (each block of rows starts from the given order: a
// uniform permutation does not depend on where it starts).
Result<ShareSet> PermutedBasisBlocks(const SplitJob& job, int n, const std::vector<Pattern>& white,
                                     const std::vector<Pattern>& black, const BlockScale& scale,
                                     const KeyedRandom& random, const Progress& progress) {
    const BlockPlan plan{
        .participants = n, .period = static_cast<std::int64_t>(white.size()), .scale = scale};
    if (job.key)
        return KeyedBasisBlocks(job, plan, white, black, random, progress);
    if (white.size() <= kMostOrderedColumns && scale.side <= 8) {
        const Orders orders = EveryOrder(n, white, black);
        if (scale.beyond == Beyond::kRepeat && scale.side % white.size() == 0)
            return LayOrderedRows(job, n, orders, white.size(), scale, random, progress);
        return LaySecretBlocks(job, plan, random, progress, [&] {
            return [&orders, n, draw = BoundedDraw(orders.count)](int, int, bool dark,
                                                                  ChaChaStream& stream) mutable {
                const std::uint64_t u = draw.Next(stream) + (dark ? orders.count : 0);
                return PreparedBlock{
                    .rows =
                        &orders.rows[static_cast<std::size_t>(u) * static_cast<std::size_t>(n)]};
            };
        });
    }
    return LaySecretBlocks(job, plan, random, progress, [&] {
        return [ownWhite = white, ownBlack = black](int, int, bool dark,
                                                    ChaChaStream& stream) mutable {
            std::vector<Pattern>& chosen = dark ? ownBlack : ownWhite;
            ShuffleColumns(chosen.data(), chosen.size(), stream);
            return PreparedBlock{.columns = chosen.data()};
        };
    });
}

Result<ShareSet> PermutedPairBlocks(const SplitJob& job, const BasisPair& pair,
                                    const BlockScale& scale, const KeyedRandom& random,
                                    const Progress& progress) {
    return PermutedBasisBlocks(job, pair.S0.GetRows(), ColumnPatterns(pair.S0),
                               ColumnPatterns(pair.S1), scale, random, progress);
}

} // namespace

Result<ShareSet> PixelSampling(const SplitJob& job, const PatternCounts& counts,
                               const KeyedRandom& random, const Progress& progress) {
    const CBmpImage& secret = job.secret;
    const std::uint64_t side = SquareFillSide(counts.m);
    // The side is checked before the columns are laid out: m <= side^2 is then
    // at most the secret's pixel count.
    if (static_cast<std::uint64_t>(secret.Width()) < side ||
        static_cast<std::uint64_t>(secret.Height()) < side)
        return MakeFault(Failure::kSplitSecretBelowBlock,
                         {std::to_string(side), std::to_string(secret.Width()),
                          std::to_string(secret.Height())});
    // A block shows a random arrangement of the side's m columns: every
    // column, once each per period, in an order drawn without replacement.
    return PermutedBasisBlocks(
        job, counts.n, ColumnRuns(counts.white, 1).Expanded(),
        ColumnRuns(counts.black, 1).Expanded(),
        {.stride = static_cast<int>(side), .side = side, .beyond = Beyond::kRepeat}, random,
        progress);
}

Result<ShareSet> SquareSubpixelExpansion(const SplitJob& job, const BasisPair& pair,
                                         const KeyedRandom& random, const Progress& progress) {
    // An m x m block whose rows all show the m subpixels: the square block
    // fill with side m.
    const auto m = static_cast<std::uint64_t>(pair.S0.GetCols());
    return PermutedPairBlocks(job, pair, {.stride = 1, .side = m, .beyond = Beyond::kRepeat},
                              random, progress);
}

Result<ShareSet> SmallestSquareWithFiller(const SplitJob& job, const BasisPair& pair,
                                          const KeyedRandom& random, const Progress& progress) {
    const auto m = static_cast<std::uint64_t>(pair.S0.GetCols());
    const std::uint64_t side = FillerSide(m);
    const Beyond beyond = side * side > m ? Beyond::kFiller : Beyond::kRepeat;
    return PermutedPairBlocks(job, pair, {.stride = 1, .side = side, .beyond = beyond}, random,
                              progress);
}

Result<ShareSet> SmallestSquareWithoutFiller(const SplitJob& job, const BasisPair& pair,
                                             const KeyedRandom& random, const Progress& progress) {
    const std::uint64_t side = SquareFillSide(static_cast<std::uint64_t>(pair.S0.GetCols()));
    return PermutedPairBlocks(job, pair, {.stride = 1, .side = side, .beyond = Beyond::kRepeat},
                              random, progress);
}

Result<ShareSet> ExtendedPreserveDetail(const SplitJob& job, const BasisPair& pair,
                                        const KeyedRandom& random, const Progress& progress) {
    const int n = pair.S0.GetRows();
    const int m = pair.S0.GetCols();
    const int period = m + n; // the columns of the extended matrix E
    const std::vector<Pattern> white = ColumnPatterns(pair.S0);
    const std::vector<Pattern> black = ColumnPatterns(pair.S1);
    const std::vector<SecretReader> coverReaders(job.covers.begin(), job.covers.end());
    const BlockPlan plan{.participants = n,
                         .period = period,
                         .scale = {.stride = 1,
                                   .side = SquareFillSide(static_cast<std::uint64_t>(period)),
                                   .beyond = Beyond::kRepeat}};
    return LaySecretBlocks(job, plan, random, progress, [&] {
        return [&, n, m, extended = std::vector<Pattern>(static_cast<std::size_t>(period))](
                   int y, int x, bool dark, ChaChaStream& stream) mutable {
            // E is built afresh for every pixel and then permuted.
            const std::vector<Pattern>& chosen = dark ? black : white;
            std::copy(chosen.begin(), chosen.end(), extended.begin());
            for (int j = 0; j < n; ++j) {
                const unsigned coverWhite =
                    coverReaders[static_cast<std::size_t>(j)].Black(y, x) ? 0u : 1u << j;
                extended[static_cast<std::size_t>(m + j)] =
                    InnocentColumn(n, static_cast<unsigned>(j), coverWhite);
            }
            ShuffleColumns(extended.data(), extended.size(), stream);
            return PreparedBlock{.columns = extended.data()};
        };
    });
}

} // namespace lumisplit
