// The checks every split with a key share goes through, and the key taking
// its participant's place in the set.

#include "shares/KeyedMethods.h"
#include "shares/ShareGeometry.h"

#include <string>

namespace lumisplit {

// The checks run in order (method, participant, size), and the first refusal is returned.
Outcome CheckKey(const SplitJob& job, int n, std::uint64_t m) {
    const ShareKey& key = *job.key;
    if (!KeyedMethod(job.method))
        return MakeFault(Failure::kSplitKeyMethod, {std::string(TermOf(job.method).token)});
    // participant is zero-based; the messages show it plus one, next to n.
    if (key.participant < 0 || key.participant >= n)
        return MakeFault(Failure::kSplitKeyParticipant,
                         {std::to_string(key.participant + 1), std::to_string(n)});
    // The expected size comes from the method, m, n and the secret's size, and the key must match
    // both width and height exactly.
    const ShareSize size =
        ShareDimensions(job.method, m, n, static_cast<std::uint64_t>(job.secret.Width()),
                        static_cast<std::uint64_t>(job.secret.Height()));
    if (size.width != static_cast<std::uint64_t>(key.share.Width()) ||
        size.height != static_cast<std::uint64_t>(key.share.Height()))
        return MakeFault(Failure::kSplitKeySize,
                         {key.name, std::to_string(key.share.Width()),
                          std::to_string(key.share.Height()), std::to_string(size.width),
                          std::to_string(size.height)});
    return {};
}

// Copies into a fresh blank image of the key's size, 64 pixels at a time. If Blank fails, its
// fault is returned and shares is left as it was.
Outcome PutKey(ShareSet& shares, const ShareKey& key) {
    Result<CBmpImage> copy = CBmpImage::Blank(key.share.Height(), key.share.Width());
    if (!copy)
        return std::move(copy).fault();
    const SecretReader reader(key.share);
    for (int y = 0; y < key.share.Height(); ++y)
        for (int x0 = 0; x0 < key.share.Width(); x0 += 64) {
            // The last word of a row holds only the Width % 64 pixels left.
            const int count = std::min(64, key.share.Width() - x0);
            StoreWhiteBits(copy->Row(y), x0, count, reader.WhiteBits(y, x0, count));
        }
    // Relies on CheckKey having kept participant below n and on shares holding an entry for it.
    shares[static_cast<std::size_t>(key.participant)] = std::move(*copy);
    return {};
}

} // namespace lumisplit
