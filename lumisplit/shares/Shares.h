#pragma once
// The seven share-construction methods, behind one entry, MakeShares. Each
// turns the secret into n new 1-bit share images in participant order, or
// answers the fault that refused it, having allocated nothing large.
//
// Refused before anything is allocated: a basis pair without columns or of two
// different shapes, fewer than 2 or more than 9 participants, a secret without
// pixels, a secret smaller than one block (pixel sampling), cover images
// missing, without pixels or smaller than the secret (methods 5 and 6), and
// shares over the size budget of base/Limits.h. A method told to stop through
// its progress answers no share at all, and no fault. The expansion methods grow
// with the pixel expansion squared, so the budget is what keeps a large scheme
// from exhausting memory.

#include "base/Limits.h"
#include "base/Progress.h"
#include "base/Vocabulary.h"
#include "basis/BasisPair.h"
#include "basis/PatternCounts.h"
#include "basis/ThresholdWeights.h"
#include "imaging/BmpImage.h"
#include "shares/SetDescription.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lumisplit {

class KeyedRandom;

using ShareSet = std::vector<CBmpImage>;

// "capa1.bmp" for participant index 0, ... "capa64.bmp" for 63.
std::string ShareName(int index);

// The smallest i >= 1 for which m * i is a perfect square (0 for m = 0).
int SmallestSquareMultiplier(int m);

// Whether the method takes one whole column of the basis at a time (random
// column, pixel sampling, extended preserving size). Those need only how many
// columns of each pattern the pair holds, which stays small whatever m; the
// expansion methods lay every column into the shares and need the pair itself.
constexpr bool UsesPatternCounts(Method method) {
    return method == kRandomBasisColumn || method == kPixelSampling ||
           method == kExtendedPreserveSize;
}

// The basis a split draws from: pattern counts, an explicit pair, or the
// weight counts of a threshold scheme beyond kMaxParticipants (the random
// basis column method only, refused for any other). A method that uses
// pattern counts and is given a pair counts its columns first. The expansion
// methods need the pair: given counts, MakeShares throws
// std::invalid_argument.
using SplitColumns = std::variant<std::reference_wrapper<const PatternCounts>,
                                  std::reference_wrapper<const BasisPair>,
                                  std::reference_wrapper<const WeightCounts>>;

// What a split works on. The cover images are read only by the two extended
// methods (UsesCovers), which need one per participant in participant order.
// The names are the files the refusals name (coverNames in the covers' order;
// a cover past its end is named by an empty text).
// The shares depend on the random source's key only, not on the number of
// threads (0: every available core).
inline const std::vector<CBmpImage> kNoCovers;

// A share of an earlier set kept as one participant's share of the new set:
// the other shares are drawn given it, so that every group with it shows the
// new secret as the scheme does. Taken by the methods that draw one column
// per pixel from the counts alone and by those that permute a block
// (KeyedMethod); the share must be 1 bit per pixel and of the new shares'
// size, and each of its blocks one the scheme gives its participant.
struct ShareKey {
    const CBmpImage& share;
    std::string name;    // the file the refusals name
    int participant = 0; // from 0
};

// Whether the method can draw the other shares given a key share.
constexpr bool KeyedMethod(Method method) {
    return method == kRandomBasisColumn || method == kPixelSampling ||
           method == kSquareSubpixelExpansion || method == kSmallestSquareWithFiller ||
           method == kSmallestSquareWithoutFiller;
}

struct SplitJob {
    Method method = kRandomBasisColumn;
    const CBmpImage& secret;
    std::string secretName = {};
    SplitColumns basis;
    const std::vector<CBmpImage>& covers = kNoCovers;
    std::vector<std::string> coverNames = {};
    unsigned threads = 0;
    // Shares of an earlier split of the same size, taken to be laid over
    // again (their pages already the process's) by the methods that keep the
    // secret's size; others of another size are left.
    ShareSet* layOver = nullptr;
    const ShareKey* key = nullptr; // none: every share drawn afresh
};

// Checks the job once (the method, the basis, the secret, and the covers of
// the extended methods) and runs its method on it. Rows are split into blocks,
// each drawn from its own stream of `random`.
Result<ShareSet> MakeShares(const SplitJob& job, const KeyedRandom& random,
                            const Progress& progress = {});

// Writes one share to a path: nothing, or the fault that refused it.
using ShareWriter = std::function<Outcome(const CBmpImage& share, const std::string& path)>;

// What writing or recovering a share set answers.
struct [[nodiscard]] ShareSetWrite {
    // Why it was refused, in order: a share's own fault first, then the set's.
    std::vector<Fault> faults;
    // What was done to an earlier write a crash interrupted (kShareSetCompleted,
    // kShareSetUndone): notes, which the write goes on after.
    std::vector<Fault> notes;
    bool stopped = false; // told to stop: nothing written, no fault

    explicit operator bool() const { return faults.empty() && !stopped; }
};

// Writes every share to directory/its name, names[i] for shares[i] (bare file
// names such as ShareName(i) with the format's extension; an empty directory
// means the current folder) as one transaction: after any failure, or a crash at any
// moment followed by the next write or RecoverShareSet in that folder, the
// folder holds the whole older set or the whole new one, and no temporary
// file. One writer at a time per folder: a second waits a few seconds and then
// refuses. Shares of an older, larger set beyond the new n are left alone.
// Shares are written as BMP files unless `writer` is given. progress is told
// shares written of shares; told to stop, it writes nothing and answers
// stopped, without a fault. Names of another number than the shares are the caller's mistake:
// std::invalid_argument, before anything is touched.
//
// Given a description, it is written as kSetDescriptionName, a member of the
// same transaction, with its share records made from the shares as written
// (names, sizes, pixel hashes) and, when its date is empty, the time of
// writing; its n must be the number of shares (std::invalid_argument
// otherwise, before anything is touched). Without one, an older
// description in the folder is removed in the same transaction, since it
// would describe shares that are no longer there: after a crash the folder
// holds the old shares with their description or the new ones with theirs
// (or none).
ShareSetWrite WriteShareSet(const ShareSet& shares, const std::vector<std::string>& names,
                            const std::string& directory = {}, const ShareWriter& writer = {},
                            const Progress& progress = {},
                            const std::optional<SetDescription>& description = std::nullopt);

// Completes or undoes a share-set write that a crash interrupted in the
// folder, with a note that says so, or the fault when that cannot be done.
// For readers of share files (stacking), before they read.
ShareSetWrite RecoverShareSet(const std::string& directory);

} // namespace lumisplit
