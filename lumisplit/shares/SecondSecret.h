#pragma once
// Two secrets in one pair of shares: A and B laid on each other as they are
// show the first; B flipped, turned or shifted (its reveal transform) and laid
// on A shows the second. Each share alone is uniformly random. Each secret
// shows at half the contrast of a single one (1/4 against 1/2), since every
// pixel of B serves one secret or the other, never both.

#include "base/Failure.h"
#include "base/Progress.h"
#include "imaging/BmpImage.h"
#include "imaging/LayerTransform.h"
#include "shares/Shares.h"

#include <string>

namespace lumisplit {

class KeyedRandom;

struct SecondSecretJob {
    const CBmpImage& first;  // shown by the straight stack
    const CBmpImage& second; // shown once share B is transformed by `reveal`
    LayerTransform reveal;
    std::string firstName = {}, secondName = {}; // the files the refusals name
    unsigned threads = 0;                        // 0: every core
};

// Why the job cannot be done, before anything is allocated: a secret without
// pixels, a second secret of another size, a quarter turn of a picture that is
// not square, a shift that leaves nothing of B over A or does not move it, no
// transform at all.
Outcome CheckSecondSecret(const SecondSecretJob& job);

// Shares A and B (capa1, capa2), or the fault of CheckSecondSecret() or of
// memory. Each block of rows draws from its own stream of `random`, so the
// same key gives the same shares on any number of threads. Told to stop: no
// share, no fault.
Result<ShareSet> MakeSecondSecretShares(const SecondSecretJob& job, const KeyedRandom& random,
                                        const Progress& progress = {});

} // namespace lumisplit
