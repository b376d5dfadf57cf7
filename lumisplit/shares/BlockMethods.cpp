// The methods that lay a square block of subpixels per secret pixel (or, for
// pixel sampling, per block of the secret) into every share.

#include "base/Report.h"
#include "random/RandomSource.h"
#include "shares/ColumnDraw.h"
#include "shares/Methods.h"
#include "shares/PackedShares.h"
#include "shares/RowBlocks.h"
#include "shares/ShareChecks.h"
#include "shares/ShareGeometry.h"

#include <algorithm>
#include <string>

namespace lumisplit {

namespace {

// What a block shows at the positions past its `period` columns.
enum class Beyond {
    kRepeat, // the columns again, from the first
    kFiller, // a fresh random bit each
};

// Lays blocksHigh x blocksWide blocks of side x side pixels into every share.
// prepare(by, bx) makes the draws of one block and answers its `period`
// column patterns, in their permuted order. Block position q = a * side + b
// (block row a, block column b) shows column q mod period, or, with filler,
// column q for q < period and a fresh random bit beyond. Filler bits are drawn
// after prepare, participant by participant, in position order.
struct BlockShape {
    int blocksHigh, blocksWide, side, period;
    Beyond beyond;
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
    const int period = shape.period;
    const int area = side * side;
    std::vector<std::uint64_t> blocks(static_cast<std::size_t>(n) * kStretch);
    for (int by = firstRow; by < endRow; ++by) {
        for (int bx0 = 0; bx0 < shape.blocksWide; bx0 += kStretch) {
            const int count = std::min(kStretch, shape.blocksWide - bx0);
            for (int i = 0; i < count; ++i) {
                const Pattern* columns = prepare(by, bx0 + i);
                for (int p = 0; p < n; ++p) {
                    std::uint64_t white = 0; // the participant's row, one bit per column
                    for (int j = 0; j < period; ++j)
                        white |= std::uint64_t{(~static_cast<unsigned>(columns[j]) >> p) & 1u}
                                 << (63 - j);
                    std::uint64_t block = white;
                    if (shape.beyond == Beyond::kFiller) {
                        for (int q = period; q < area; ++q)
                            if (!random.Bit()) // an odd draw is black
                                block |= std::uint64_t{1} << (63 - q);
                    } else {
                        for (int q = period; q < area; q += period)
                            block |= white >> q;
                    }
                    blocks[static_cast<std::size_t>(p) * kStretch + static_cast<std::size_t>(i)] =
                        block;
                }
            }
            for (int p = 0; p < n; ++p) {
                const std::uint64_t* row = &blocks[static_cast<std::size_t>(p) * kStretch];
                for (int a = 0; a < side; ++a) {
                    BitWriter writer(shares[static_cast<std::size_t>(p)].Row(by * side + a) +
                                     static_cast<std::size_t>(bx0) * side / 8);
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
    const int period = shape.period;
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
            const Pattern* columns = prepare(by, bx);
            for (auto& bit : fillerWhite)
                bit = random.Bit() ? 0 : 1; // an odd draw is black
            for (int p = 0; p < n; ++p) {
                BitWriter* rows = &writers[static_cast<std::size_t>(p) * side];
                const std::uint8_t* fill = fillerWhite.data() + p * fillerCount;
                std::int64_t q = 0;
                int j = 0;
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
    int period; // column patterns per block
    BlockScale scale;
};

// The shares by plan (a secret cut to whole blocks; only each block's first
// pixel is read), a block of block rows per stream and thread.
// makeChoose() answers the choice of one such block of rows (with state of its
// own): choose(y, x, black, random) makes the draws of the block whose first
// pixel is (y, x) and answers its `period` column patterns.
template <class MakeChoose>
std::optional<ShareSet> LaySecretBlocks(const SplitJob& job, const BlockPlan& plan,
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
        return std::nullopt;
    const SecretReader reader(secret);
    const BlockShape shape{static_cast<int>(blocksHigh), static_cast<int>(blocksWide),
                           static_cast<int>(side), plan.period, plan.scale.beyond};
    const bool laid =
        ForEachRowBlock(blocksHigh, job.threads, progress,
                        [&](std::uint64_t block, std::uint64_t first, std::uint64_t end) {
                            ChaChaStream stream = random.Stream(block);
                            auto choose = makeChoose();
                            auto prepare = [&](int by, int bx) {
                                const int y = by * stride;
                                const int x = bx * stride;
                                return choose(y, x, reader.Black(y, x), stream);
                            };
                            LayBlocks(*shares, shape, static_cast<int>(first),
                                      static_cast<int>(end), stream, prepare);
                            return true;
                        });
    if (!laid)
        return std::nullopt; // stopped: the half-made shares go
    return shares;
}

// Methods 1 to 4: each block is built from the chosen side's columns,
// permuted once per block (each block of rows starts from the given order: a
// uniform permutation does not depend on where it starts).
std::optional<ShareSet> PermutedBasisBlocks(const SplitJob& job, int n,
                                            const std::vector<Pattern>& white,
                                            const std::vector<Pattern>& black,
                                            const BlockScale& scale, const KeyedRandom& random,
                                            const Progress& progress) {
    const BlockPlan plan{
        .participants = n, .period = static_cast<int>(white.size()), .scale = scale};
    return LaySecretBlocks(job, plan, random, progress, [&] {
        return [ownWhite = white, ownBlack = black](int, int, bool dark,
                                                    ChaChaStream& stream) mutable {
            std::vector<Pattern>& chosen = dark ? ownBlack : ownWhite;
            ShuffleColumns(chosen.data(), chosen.size(), stream);
            return chosen.data();
        };
    });
}

std::optional<ShareSet> PermutedPairBlocks(const SplitJob& job, const BasisPair& pair,
                                           const BlockScale& scale, const KeyedRandom& random,
                                           const Progress& progress) {
    return PermutedBasisBlocks(job, pair.S0.GetRows(), ColumnPatterns(pair.S0),
                               ColumnPatterns(pair.S1), scale, random, progress);
}

} // namespace

std::optional<ShareSet> PixelSampling(const SplitJob& job, const PatternCounts& counts,
                                      const KeyedRandom& random, const Progress& progress) {
    const CBmpImage& secret = job.secret;
    const std::uint64_t side = SquareFillSide(counts.m);
    // The side is checked before the columns are laid out: m <= side^2 is then
    // at most the secret's pixel count.
    if (static_cast<std::uint64_t>(secret.Width()) < side ||
        static_cast<std::uint64_t>(secret.Height()) < side) {
        Report(Failure::kSplitSecretBelowBlock,
               {std::to_string(side), std::to_string(secret.Width()),
                std::to_string(secret.Height())});
        return std::nullopt;
    }
    // A block shows a random arrangement of the side's m columns: every
    // column, once each per period, in an order drawn without replacement.
    return PermutedBasisBlocks(
        job, counts.n, ColumnRuns(counts.white, 1).Expanded(),
        ColumnRuns(counts.black, 1).Expanded(),
        {.stride = static_cast<int>(side), .side = side, .beyond = Beyond::kRepeat}, random,
        progress);
}

std::optional<ShareSet> SquareSubpixelExpansion(const SplitJob& job, BasisPair& pair,
                                                const KeyedRandom& random,
                                                const Progress& progress) {
    // An m x m block whose rows all show the m subpixels: the square block
    // fill with side m.
    const auto m = static_cast<std::uint64_t>(pair.S0.GetCols());
    return PermutedPairBlocks(job, pair, {.stride = 1, .side = m, .beyond = Beyond::kRepeat},
                              random, progress);
}

std::optional<ShareSet> SmallestSquareWithFiller(const SplitJob& job, BasisPair& pair,
                                                 const KeyedRandom& random,
                                                 const Progress& progress) {
    const auto m = static_cast<std::uint64_t>(pair.S0.GetCols());
    const std::uint64_t side = FillerSide(m);
    const Beyond beyond = side * side > m ? Beyond::kFiller : Beyond::kRepeat;
    return PermutedPairBlocks(job, pair, {.stride = 1, .side = side, .beyond = beyond}, random,
                              progress);
}

std::optional<ShareSet> SmallestSquareWithoutFiller(const SplitJob& job, BasisPair& pair,
                                                    const KeyedRandom& random,
                                                    const Progress& progress) {
    const std::uint64_t side = SquareFillSide(static_cast<std::uint64_t>(pair.S0.GetCols()));
    return PermutedPairBlocks(job, pair, {.stride = 1, .side = side, .beyond = Beyond::kRepeat},
                              random, progress);
}

std::optional<ShareSet> ExtendedPreserveDetail(const SplitJob& job, BasisPair& pair,
                                               const KeyedRandom& random,
                                               const Progress& progress) {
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
            return extended.data();
        };
    });
}

} // namespace lumisplit
