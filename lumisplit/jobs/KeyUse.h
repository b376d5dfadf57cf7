#pragma once
// A share of an earlier set used again as one participant's share of a new
// split: reading it, checking that its set suits the new scheme, and
// counting its uses. The key file itself is only ever read.

#include "basis/SchemeRequest.h"
#include "imaging/BmpImage.h"
#include "jobs/KnownSets.h"
#include "shares/SplitBasis.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumisplit::jobs {

// What a person is told every time a key is used.
inline constexpr const char* kKeyReuseWarning =
    "Sheets made with the same key show, laid on each other without the key, where their "
    "secrets differ. Use a key for messages that may be seen together.";

struct KeyRequest {
    std::string file;    // a share of an earlier set
    int participant = 1; // the share of the new set it becomes, from 1
};

// The key's pixels: a 1-bit BMP picture, or the fault that refuses it.
Result<CBmpImage> ReadKeyShare(const std::string& path);

// The refusal when the set the key belongs to (known from its description)
// made its shares in a way this split cannot continue: a block method needs
// a key laid out by the same method with the same m, the random basis column
// method one drawn by it whose share is black as often as this scheme's
// share `participant` (from 0).
std::optional<Fault> KeySchemeRefusal(const KnownShare& key, const SchemeRequest& scheme,
                                      const SplitBasis& basis, int participant);

// The small file beside the key that counts its uses ("capa1.bmp.uses"):
// the key is never rewritten, and its count goes with it when its folder is
// copied or moved.
std::string KeyUsesPath(const std::string& key);

// The uses counted so far: 0 when there is no count (or none that reads as
// a number).
std::uint64_t KeyUsesSoFar(const std::string& key);

// Writes the count, whole or not at all.
Outcome WriteKeyUses(const std::string& key, std::uint64_t uses);

} // namespace lumisplit::jobs
