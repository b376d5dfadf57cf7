#pragma once
// Which share set each share file belongs to, by the description beside it:
// what lets print label sheets of an older set, stack warn about shares of
// two sets, and the lab show a set's figures. Shares without a description
// (older sets, other tools) are simply of no known set.

#include "basis/SchemeRequest.h"
#include "jobs/JobEnd.h"
#include "shares/SetDescription.h"

#include <optional>
#include <string>
#include <vector>

namespace lumisplit::jobs {

struct KnownShare {
    std::string path;
    std::optional<SetDescription> set; // the set whose description names this file
    std::string folder;                // where the set lies
    int participant = -1;              // from 0, when set holds it
};

// Looks each file up in its folder's description (each folder read once). A
// description that cannot be read or is refused becomes a note in `end`: the
// shares are then of no known set, as without one.
std::vector<KnownShare> IdentifyShares(const std::vector<std::string>& paths, JobEnd& end);

// Which share of the set the file at `path` is (from 0), by its name; -1 when
// the set does not name it.
int ParticipantOf(const SetDescription& set, const std::string& path);

// The set that all of the shares belong to; empty when any is of no known set
// or two sets are among them.
std::optional<SetDescription> CommonSet(const std::vector<KnownShare>& shares);

// The description's scheme as a request (the method included).
SchemeRequest RequestOf(const SetDescription& set);

// "(2,3)", "general, 4 shares".
std::string SchemeText(const SetDescription& set);

// Whether the group of participants (from 0) is qualified in the set's scheme.
bool Qualified(const SetDescription& set, const std::vector<int>& participants);

// "1", "1 and 3", "1, 2 and 4" for participants from 0.
std::string ParticipantList(const std::vector<int>& participants);

} // namespace lumisplit::jobs
