/*
 * Reads a key share, checks whether the key's known set fits the new split, and keeps a use count
 * in a file beside the key. For the random basis column method with pattern counts,
 * KeySchemeRefusal compares the key participant's fraction of black columns with that of the new
 * participant, rebuilding the key set's counts from its description. In every other case it
 * compares method and m. The count is read leniently, as 0 when unreadable, and written through
 * AtomicFile.
 */
#include "jobs/KeyUse.h"

#include "base/Numbers.h"
#include "imaging/AtomicFile.h"

#include <algorithm>
#include <fstream>
#include <numeric>

namespace lumisplit::jobs {

namespace {

// A count is a few digits; anything longer is not one of ours.
constexpr std::size_t kMostCountBytes = 32;

// Share `participant`'s black columns of the m, in lowest terms.
std::pair<std::uint64_t, std::uint64_t> BlackShare(const PatternCounts& counts, int participant) {
    // Sums the counts of the entries of counts.white whose pattern has bit `participant` set.
    // Reducing by the gcd lets different m compare equal, e.g. 2 of 4 and 3 of 6 both become 1/2.
    std::uint64_t black = 0;
    for (const PatternCount& entry : counts.white)
        if (((entry.pattern >> participant) & 1) != 0)
            black += entry.count;
    const std::uint64_t factor = std::gcd(black, counts.m);
    return {black / factor, counts.m / factor};
}

std::string Made(Method method, const std::string& how) {
    return std::string(TermOf(method).token) + ", " + how;
}

} // namespace

Result<CBmpImage> ReadKeyShare(const std::string& path) {
    Result<BmpHeader> header = CBmpImage::ReadHeader(path);
    if (!header)
        return std::move(header).fault();
    // The header is read first, so a picture that is not 1-bit is refused before its pixels are
    // read.
    if (header->bits != 1)
        return MakeFault(Failure::kSplitKeyNotShare, {path, std::to_string(header->bits)});
    CBmpImage key;
    if (Outcome read = key.Read(path); !read)
        return std::move(read).fault();
    return key;
}

std::optional<Fault> KeySchemeRefusal(const KnownShare& key, const SchemeRequest& scheme,
                                      const SplitBasis& basis, int participant) {
    // A key whose set is unknown is not checked.
    if (!key.set)
        return std::nullopt;
    const SetDescription& set = *key.set;
    const Method method = scheme.method;
    if (const auto* counts = std::get_if<PatternCounts>(&basis.columns);
        counts && method == kRandomBasisColumn) {
        const auto ours = BlackShare(*counts, participant);
        const auto text = [](std::pair<std::uint64_t, std::uint64_t> share) {
            return "its share black at " + std::to_string(share.first) + " in " +
                   std::to_string(share.second) + " pixels";
        };
        std::optional<std::pair<std::uint64_t, std::uint64_t>> theirs;
        // theirs is filled only for a non-wide random basis column set whose counts rebuild.
        // Otherwise it stays empty, never equals ours, and the refusal quotes the set's m instead.
        if (set.method == kRandomBasisColumn && !set.wide)
            if (Result<BuiltCounts> built = BuildPatternCounts(RequestOf(set)))
                theirs = BlackShare(built->counts, key.participant);
        if (theirs == ours)
            return std::nullopt;
        return Fault{Failure::kSplitKeyScheme,
                     {key.path, set.setId,
                      theirs ? Made(set.method, text(*theirs))
                             : Made(set.method, "m = " + std::to_string(set.m)),
                      Made(method, text(ours))}};
    }
    // Outside the pattern-count case, the same method and the same m are needed.
    if (set.method == method && set.m == basis.Subpixels())
        return std::nullopt;
    return Fault{Failure::kSplitKeyScheme,
                 {key.path, set.setId, Made(set.method, "m = " + std::to_string(set.m)),
                  Made(method, "m = " + std::to_string(basis.Subpixels()))}};
}

std::string KeyUsesPath(const std::string& key) {
    return key + ".uses";
}

std::uint64_t KeyUsesSoFar(const std::string& key) {
    std::ifstream in(KeyUsesPath(key), std::ios::binary);
    // At most kMostCountBytes are read, and trailing line ends are stripped. A missing file reads
    // nothing, and anything that does not parse as a whole number gives 0.
    std::string text(kMostCountBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return ParseWhole<std::uint64_t>(text).value_or(0);
}

Outcome WriteKeyUses(const std::string& key, std::uint64_t uses) {
    const std::string path = KeyUsesPath(key);
    AtomicFile file = AtomicFile::Open(path);
    // A failure to open, write or commit gives the same fault, carrying the file's reason.
    if (!file || !file.Write(std::to_string(uses) + "\n") || !file.Commit())
        return MakeFault(Failure::kSplitKeyCountNotWritten, {path, file.Reason()});
    return {};
}

} // namespace lumisplit::jobs
