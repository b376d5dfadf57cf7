/*
 * Turns the files asked for into what the lab opens. By default that is the files as given, all
 * chosen, with no scheme. When CommonSet finds one described set for them all, and every share
 * that set lists is a regular file in the first file's folder, it is instead the whole set in
 * description order, with its scheme.
 */
#include "jobs/LabSet.h"

#include "jobs/KnownSets.h"

#include <algorithm>
#include <filesystem>

namespace lumisplit::jobs {

SetOnDisk OpenSetOnDisk(const std::vector<std::string>& files, JobEnd& end) {
    SetOnDisk unknown{files, std::nullopt, {}};
    for (int i = 0; i < static_cast<int>(files.size()); ++i)
        unknown.chosen.push_back(i);
    const std::vector<KnownShare> known = IdentifyShares(files, end);
    const std::optional<SetDescription> set = CommonSet(known);
    if (!set)
        return unknown;
    SetOnDisk whole{{}, RequestOf(*set), {}};
    namespace fs = std::filesystem;
    for (const ShareRecord& share : set->shares) {
        const fs::path path = fs::path(known.front().folder) / share.file;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec))
            return unknown; // a share of the set is missing: only what was asked for
        whole.shares.push_back(path.string());
    }
    // Participant numbers serve as indexes here because whole.shares was filled in the set's share
    // order; a participant given twice is chosen once.
    for (const KnownShare& share : known)
        if (std::find(whole.chosen.begin(), whole.chosen.end(), share.participant) ==
            whole.chosen.end())
            whole.chosen.push_back(share.participant);
    return whole;
}

} // namespace lumisplit::jobs
