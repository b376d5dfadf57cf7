/*
 * Connects share files to the set descriptions in their folders. IdentifyShares reads each
 * folder's description at most once, marks each path with its participant, and keeps refused
 * descriptions as notes. CommonSet, RequestOf, Qualified and the text helpers then work from those
 * descriptions. Participants count from 0 in code and from 1 in a description's qualified sets and
 * in text shown.
 */
#include "jobs/KnownSets.h"

#include "basis/AccessStructure.h"
#include "basis/ThresholdWeights.h"
#include "print/PageLayout.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace lumisplit::jobs {

namespace {

// Reads the folder's description; why it is refused goes to `end` as a note.
std::optional<SetDescription> DescriptionNoted(const std::string& folder, JobEnd& end) {
    Result<std::optional<SetDescription>> found = ReadSetDescription(folder);
    if (!found) {
        // A refused description becomes a note, not a failure, so the job goes on with the share
        // unknown.
        end.notes.push_back(std::move(found).fault());
        return std::nullopt;
    }
    return std::move(*found);
}

} // namespace

std::vector<KnownShare> IdentifyShares(const std::vector<std::string>& paths, JobEnd& end) {
    namespace fs = std::filesystem;
    // The cache is keyed by folder; a folder whose description is refused is cached as empty, so
    // its note is added once.
    std::map<std::string, std::optional<SetDescription>> folders;
    std::vector<KnownShare> known;
    for (const std::string& path : paths) {
        KnownShare share{path, std::nullopt, fs::path(path).parent_path().string(), -1};
        auto found = folders.find(share.folder);
        if (found == folders.end())
            found = folders.emplace(share.folder, DescriptionNoted(share.folder, end)).first;
        // set is filled only when the description names the file; participant stays -1 otherwise.
        if (const std::optional<SetDescription>& set = found->second)
            if ((share.participant = ParticipantOf(*set, path)) >= 0)
                share.set = set;
        known.push_back(std::move(share));
    }
    return known;
}

int ParticipantOf(const SetDescription& set, const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    for (std::size_t p = 0; p < set.shares.size(); ++p)
        if (set.shares[p].file == name)
            return static_cast<int>(p);
    return -1;
}

std::optional<SetDescription> CommonSet(const std::vector<KnownShare>& shares) {
    if (shares.empty())
        return std::nullopt;
    // Every share must have a set with the same id and lie in the same folder as the first; an
    // empty list gives nothing.
    for (const KnownShare& share : shares)
        if (!share.set || share.set->setId != shares.front().set->setId ||
            share.folder != shares.front().folder)
            return std::nullopt;
    return shares.front().set;
}

SchemeRequest RequestOf(const SetDescription& set) {
    SchemeRequest request;
    request.scheme = set.scheme;
    request.n = set.n;
    request.k = set.k;
    request.construction = set.construction;
    request.method = set.method;
    if (set.scheme == kSchemeGeneral) {
        // Stored participants count from 1 and matrix columns from 0, so {1,3} sets columns 0 and
        // 2 of its row.
        request.qualifiedSets = CMatrix(static_cast<int>(set.qualifiedSets.size()), set.n);
        for (std::size_t r = 0; r < set.qualifiedSets.size(); ++r)
            for (const int participant : set.qualifiedSets[r])
                request.qualifiedSets.SetAt(static_cast<int>(r), participant - 1, 1);
    }
    return request;
}

std::string SchemeText(const SetDescription& set) {
    return print::SchemeLabel(set.scheme, set.n, set.k);
}

bool Qualified(const SetDescription& set, const std::vector<int>& participants) {
    const SchemeRequest request = RequestOf(set);
    // Only distinct participants count against the threshold, e.g. {0,0,2} counts as 2.
    if (IsWideRequest(request)) { // no table of its 2^n groups
        std::vector<int> distinct = participants;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        return static_cast<int>(distinct.size()) >= ThresholdOf(request);
    }
    // A description is checked when read: its scheme is one a pair was built for.
    const AccessStructure structure = AcceptedStructure(request);
    // Bit p stands for participant p, so {0,2} gives code 5, an index into the qualified table; a
    // code beyond the table is not qualified.
    unsigned code = 0;
    for (const int p : participants)
        code |= 1u << p;
    return code < structure.qualified.size() && structure.qualified[code];
}

// Shown from 1: {0,1,2} gives "1, 2 and 3", {0} gives "1", and an empty list gives "".
std::string ParticipantList(const std::vector<int>& participants) {
    std::string text;
    for (std::size_t i = 0; i < participants.size(); ++i) {
        if (i > 0)
            text += i + 1 == participants.size() ? " and " : ", ";
        text += std::to_string(participants[i] + 1);
    }
    return text;
}

} // namespace lumisplit::jobs
