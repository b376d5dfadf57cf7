#pragma once
// The random-basis-column split (method 0) from a BMP secret file straight
// into share files, a band of rows at a time: memory holds a band of the
// secret and of every share, whatever the picture's size. Each share pixel
// depends on the secret pixel at its place and on its block of rows' random
// stream alone, so the shares are those MakeShares() makes from the same
// secret read whole, byte for byte, for the same key.

#include "base/Progress.h"
#include "basis/PatternCounts.h"
#include "shares/ShareSetFiles.h"

#include <string>

namespace lumisplit {

class KeyedRandom;

struct BandedSplitJob {
    std::string secret; // a BMP file
    const PatternCounts& counts;
    unsigned threads = 0; // as for MakeShares
};

// Whether a split by `method` can go a band at a time: its shares keep the
// secret's size and no pixel of theirs looks beyond its own place.
constexpr bool SplitsByBands(Method method) {
    return method == kRandomBasisColumn;
}

// The shares written to paths (one per participant, through AtomicFile,
// synced), with their records (size and PixelHash); refused as MakeShares()
// refuses the job, or as the secret's read or a share's write fails
// (failedShare names which). progress hears rows done of the secret's rows.
WrittenShares SplitByBands(const BandedSplitJob& job, const KeyedRandom& random,
                           const std::vector<std::string>& paths, const Progress& progress);

} // namespace lumisplit
