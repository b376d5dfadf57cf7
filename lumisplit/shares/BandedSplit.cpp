/*
 * Splits a BMP secret into share files one band of rows at a time. Each band of the secret is read
 * into a reused picture, and MakeShares makes that band's shares from streams that start at the
 * band's first block. Each share's rows are fed to its RowHash and written into place, and once
 * all bands are done every file is finished. Bands run from the highest-numbered to band 0, and
 * each band's shares go to the next as layOver. A fault ends the split with the fault recorded.
 */
#include "shares/BandedSplit.h"

#include "imaging/BmpBands.h"
#include "random/RandomSource.h"
#include "shares/RowBlocks.h"
#include "shares/RowHash.h"
#include "shares/ShareChecks.h"

#include <algorithm>
#include <optional>

namespace lumisplit {

namespace {

// The bands of the secret and of every share together: small enough to stay
// in the cache from the draw through the hash to the write. Every band of
// the same size lays over the pages of the one before.
constexpr std::uint64_t kBandBytes = std::uint64_t{1} << 20;

} // namespace

WrittenShares SplitByBands(const BandedSplitJob& job, const KeyedRandom& random,
                           const std::vector<std::string>& paths, const Progress& progress) {
    WrittenShares written;
    // Appends the fault and returns a copy of written; each caller returns it at once.
    const auto fail = [&written](Fault fault) {
        written.faults.push_back(std::move(fault));
        return written;
    };
    if (Outcome counts = CheckCountsForSplit(job.counts); !counts)
        return fail(std::move(counts).fault());
    Result<BmpBandReader> secret = BmpBandReader::Open(job.secret);
    if (!secret)
        return fail(std::move(secret).fault());
    const std::uint64_t width = secret->Width();
    const std::uint64_t height = secret->Height();
    if (width == 0)
        return fail(MakeFault(Failure::kSplitSecretEmpty, {job.secret}));
    const int n = job.counts.n;

    std::vector<BmpBandWriter> writers;
    std::vector<RowHash> hashes;
    // Indexes paths up to n - 1, so paths must hold at least n entries. A failed open names its
    // share in failedShare.
    for (int p = 0; p < n; ++p) {
        Result<BmpBandWriter> writer =
            BmpBandWriter::Open(paths[static_cast<std::size_t>(p)], width, height);
        if (!writer) {
            written.failedShare = static_cast<std::size_t>(p);
            return fail(std::move(writer).fault());
        }
        writers.push_back(std::move(*writer));
        hashes.emplace_back(width, height);
    }

    // Whole blocks of rows per band: a block's stream runs through its rows.
    // A secret deeper than 1 bit passes through a copy as stored first.
    const std::uint64_t stored = secret->Depth() == 1 ? 0 : secret->FileStride();
    const std::uint64_t shareStride = writers[0].Stride();
    const std::uint64_t blockBytes =
        kBlockRows * (stored + shareStride * (static_cast<std::uint64_t>(n) + 1));
    // A block for every thread at least, however wide the rows.
    const unsigned threads = job.threads == 0 ? AvailableThreads() : job.threads;
    // If blockBytes is 100000, kBandBytes / blockBytes is 10, so 4 threads get 10 blocks a band
    // and 16 threads get 16.
    const std::uint64_t bandBlocks = std::max<std::uint64_t>(threads, kBandBytes / blockBytes);
    const std::uint64_t blocks = (height + kBlockRows - 1) / kBlockRows;
    // Both are ceiling divisions: 25 blocks at 10 a band make 3 bands, the last holding blocks 20
    // to 24.
    const std::uint64_t bands = (blocks + bandBlocks - 1) / bandBlocks;
    std::uint64_t done = 0;
    std::optional<CBmpImage> part;
    ShareSet layOver;
    // From the top down: the order PixelHash reads rows in. Each share's file
    // takes the band where it belongs.
    for (std::uint64_t band = bands; band-- > 0;) {
        const std::uint64_t first = band * bandBlocks * kBlockRows;
        const RowSpan rows{first, std::min(height, first + bandBlocks * kBlockRows) - first};
        // The first band handled is the only one that may be short, so part is allocated at most
        // twice.
        if (!part || static_cast<std::uint64_t>(part->Height()) != rows.count) {
            Result<CBmpImage> blank =
                CBmpImage::Blank(static_cast<int>(rows.count), static_cast<int>(width));
            if (!blank)
                return fail(std::move(blank).fault());
            part = std::move(*blank);
        }
        if (Outcome read = secret->ReadRows(rows, 0, width, part->Row(0), part->Stride()); !read)
            return fail(std::move(read).fault());
        // Starts the streams at the band's first block index, so each block keeps the stream it
        // has in a split of the whole picture.
        const LaterStreams streams(random, first / kBlockRows);
        // Each band's callback reports rows before this band plus its own rows done, out of the
        // whole height.
        const std::uint64_t before = done;
        Result<ShareSet> shares = MakeShares({.method = kRandomBasisColumn,
                                              .secret = *part,
                                              .secretName = job.secret,
                                              .basis = std::cref(job.counts),
                                              .threads = job.threads,
                                              .layOver = &layOver},
                                             streams, [&](std::uint64_t rowsDone, std::uint64_t) {
                                                 if (progress)
                                                     progress(before + rowsDone, height);
                                             });
        if (!shares)
            return fail(std::move(shares).fault());
        for (int p = 0; p < n; ++p) {
            const CBmpImage& share = (*shares)[static_cast<std::size_t>(p)];
            RowHash& hash = hashes[static_cast<std::size_t>(p)];
            // Rows within a band are hashed from its top row down; with bands taken in descending
            // order, the hash sees the picture from top to bottom.
            for (std::uint64_t r = rows.count; r-- > 0;)
                hash.Add(share.Row(static_cast<int>(r)), static_cast<std::size_t>(width));
            if (Outcome put =
                    writers[static_cast<std::size_t>(p)].WriteWholeRows(rows, share.Row(0));
                !put) {
                written.failedShare = static_cast<std::size_t>(p);
                return fail(std::move(put).fault());
            }
        }
        // This band's shares become the layOver of the next.
        layOver = std::move(*shares);
        done += rows.count;
        // A false from progress stops the split with no fault, and the writers are left
        // unfinished.
        if (progress && !progress(done, height)) {
            written.stopped = true;
            return written;
        }
    }
    for (int p = 0; p < n; ++p) {
        // If a finish fails, the records already pushed for earlier shares stay, and failedShare
        // names the share that failed.
        if (Outcome finished = writers[static_cast<std::size_t>(p)].Finish(); !finished) {
            written.failedShare = static_cast<std::size_t>(p);
            return fail(std::move(finished).fault());
        }
        // The file field is left empty here.
        written.records.push_back({.file = {},
                                   .width = width,
                                   .height = height,
                                   .pixelHash = hashes[static_cast<std::size_t>(p)].Digest()});
    }
    return written;
}

} // namespace lumisplit
