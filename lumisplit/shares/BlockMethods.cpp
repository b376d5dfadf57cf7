// The methods that lay a square block of subpixels per secret pixel (or, for
// pixel sampling, per block of the secret) into every share.

#include "base/Report.h"
#include "random/RandomSource.h"
#include "shares/Methods.h"
#include "shares/PackedShares.h"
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

// Each layer answers false when it was told to stop before the last block row.

// Blocks of up to 8 x 8: a participant's whole block fits one 64-bit word
// (position q at bit 63 - q), so each block row is one shift. The blocks of a
// stretch of a block row are prepared first, in order, and then every share row
// is written in one sweep.
template <class Random, class Prepare>
bool LaySmallBlocks(ShareSet& shares, const BlockShape& shape, Random& random,
                    const Progress& progress, Prepare prepare) {
    constexpr int kStretch = 1024; // blocks; a multiple of 8, so stretches start on a byte
    const int n = static_cast<int>(shares.size());
    const int side = shape.side;
    const int period = shape.period;
    const int area = side * side;
    std::vector<std::uint64_t> blocks(static_cast<std::size_t>(n) * kStretch);
    for (int by = 0; by < shape.blocksHigh; ++by) {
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
        if (progress && !progress(static_cast<std::uint64_t>(by) + 1,
                                  static_cast<std::uint64_t>(shape.blocksHigh)))
            return false;
    }
    return true;
}

// Any side, one pixel at a time.
template <class Random, class Prepare>
bool LayLargeBlocks(ShareSet& shares, const BlockShape& shape, Random& random,
                    const Progress& progress, Prepare prepare) {
    const int n = static_cast<int>(shares.size());
    const int side = shape.side;
    const int period = shape.period;
    const std::int64_t area = std::int64_t{side} * side;
    const bool filler = shape.beyond == Beyond::kFiller;
    const std::int64_t fillerCount = filler ? area - period : 0;
    std::vector<std::uint8_t> fillerWhite(static_cast<std::size_t>(n * fillerCount));
    std::vector<BitWriter> writers(static_cast<std::size_t>(n) * static_cast<std::size_t>(side));
    for (int by = 0; by < shape.blocksHigh; ++by) {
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
        if (progress && !progress(static_cast<std::uint64_t>(by) + 1,
                                  static_cast<std::uint64_t>(shape.blocksHigh)))
            return false;
    }
    return true;
}

template <class Random, class Prepare>
bool LayBlocks(ShareSet& shares, const BlockShape& shape, Random& random, const Progress& progress,
               Prepare prepare) {
    if (shape.side <= 8)
        return LaySmallBlocks(shares, shape, random, progress, prepare);
    return LayLargeBlocks(shares, shape, random, progress, prepare);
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
// pixel is read). choose(y, x, black, random) makes the draws of the block
// whose first pixel is (y, x) and answers its `period` column patterns.
template <class Choose>
std::optional<ShareSet> LaySecretBlocks(const CBmpImage& secret, const BlockPlan& plan,
                                        RandomSource& random, const Progress& progress,
                                        Choose choose) {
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
    const bool laid = WithConcreteRandom(random, [&](auto& source) {
        return LayBlocks(*shares, shape, source, progress, [&](int by, int bx) {
            const int y = by * stride;
            const int x = bx * stride;
            return choose(y, x, reader.Black(y, x), source);
        });
    });
    if (!laid)
        return std::nullopt; // stopped: the half-made shares go
    return shares;
}

// Methods 1 to 4: each block is built from the chosen matrix, whose columns
// are permuted in place once per block.
std::optional<ShareSet> PermutedBasisBlocks(const SplitJob& job, const BlockScale& scale,
                                            RandomSource& random, const Progress& progress) {
    CMatrix& S0 = job.basis.S0;
    CMatrix& S1 = job.basis.S1;
    std::vector<Pattern> white = ColumnPatterns(S0);
    std::vector<Pattern> black = ColumnPatterns(S1);
    const BlockPlan plan{.participants = S0.GetRows(), .period = S0.GetCols(), .scale = scale};
    auto shares =
        LaySecretBlocks(job.secret, plan, random, progress, [&](int, int, bool dark, auto& source) {
            std::vector<Pattern>& chosen = dark ? black : white;
            ShuffleColumns(chosen.data(), chosen.size(), source);
            return chosen.data();
        });
    if (!shares)
        return std::nullopt;
    // The caller's matrices end in the order the permutations left them.
    StoreColumnPatterns(white, S0);
    StoreColumnPatterns(black, S1);
    return shares;
}

} // namespace

std::optional<ShareSet> PixelSampling(const SplitJob& job, RandomSource& random,
                                      const Progress& progress) {
    const CBmpImage& secret = job.secret;
    const CMatrix& S0 = job.basis.S0;
    const std::uint64_t side = SquareFillSide(static_cast<std::uint64_t>(S0.GetCols()));
    if (static_cast<std::uint64_t>(secret.Width()) < side ||
        static_cast<std::uint64_t>(secret.Height()) < side) {
        Report(Failure::kSplitSecretBelowBlock,
               {std::to_string(side), std::to_string(secret.Width()),
                std::to_string(secret.Height())});
        return std::nullopt;
    }
    return PermutedBasisBlocks(
        job, {.stride = static_cast<int>(side), .side = side, .beyond = Beyond::kRepeat}, random,
        progress);
}

std::optional<ShareSet> SquareSubpixelExpansion(const SplitJob& job, RandomSource& random,
                                                const Progress& progress) {
    // An m x m block whose rows all show the m subpixels: the square block
    // fill with side m.
    const auto m = static_cast<std::uint64_t>(job.basis.S0.GetCols());
    return PermutedBasisBlocks(job, {.stride = 1, .side = m, .beyond = Beyond::kRepeat}, random,
                               progress);
}

std::optional<ShareSet> SmallestSquareWithFiller(const SplitJob& job, RandomSource& random,
                                                 const Progress& progress) {
    const auto m = static_cast<std::uint64_t>(job.basis.S0.GetCols());
    const std::uint64_t side = FillerSide(m);
    const Beyond beyond = side * side > m ? Beyond::kFiller : Beyond::kRepeat;
    return PermutedBasisBlocks(job, {.stride = 1, .side = side, .beyond = beyond}, random,
                               progress);
}

std::optional<ShareSet> SmallestSquareWithoutFiller(const SplitJob& job, RandomSource& random,
                                                    const Progress& progress) {
    const std::uint64_t side = SquareFillSide(static_cast<std::uint64_t>(job.basis.S0.GetCols()));
    return PermutedBasisBlocks(job, {.stride = 1, .side = side, .beyond = Beyond::kRepeat}, random,
                               progress);
}

std::optional<ShareSet> ExtendedPreserveDetail(const SplitJob& job, RandomSource& random,
                                               const Progress& progress) {
    const CMatrix& S0 = job.basis.S0;
    const CMatrix& S1 = job.basis.S1;
    const int n = S0.GetRows();
    const int m = S0.GetCols();
    const int period = m + n; // the columns of the extended matrix E
    const std::vector<Pattern> white = ColumnPatterns(S0);
    const std::vector<Pattern> black = ColumnPatterns(S1);
    std::vector<SecretReader> coverReaders(job.covers.begin(), job.covers.end());
    std::vector<Pattern> extended(static_cast<std::size_t>(period));
    const BlockPlan plan{.participants = n,
                         .period = period,
                         .scale = {.stride = 1,
                                   .side = SquareFillSide(static_cast<std::uint64_t>(period)),
                                   .beyond = Beyond::kRepeat}};
    return LaySecretBlocks(
        job.secret, plan, random, progress, [&](int y, int x, bool dark, auto& source) {
            // E is built afresh for every pixel (the basis matrices are never
            // permuted here) and then permuted.
            const std::vector<Pattern>& chosen = dark ? black : white;
            std::copy(chosen.begin(), chosen.end(), extended.begin());
            for (int j = 0; j < n; ++j) {
                const unsigned coverWhite =
                    coverReaders[static_cast<std::size_t>(j)].Black(y, x) ? 0u : 1u << j;
                extended[static_cast<std::size_t>(m + j)] =
                    InnocentColumn(n, static_cast<unsigned>(j), coverWhite);
            }
            ShuffleColumns(extended.data(), extended.size(), source);
            return extended.data();
        });
}

} // namespace lumisplit
