#pragma once
// Share files opened in the stacking lab: when they are shares of one
// described set, the lab opens the whole set with its scheme, so that it can
// show the scheme's figures for whatever group is chosen.

#include "basis/SchemeRequest.h"
#include "jobs/JobEnd.h"

#include <optional>
#include <string>
#include <vector>

namespace lumisplit::jobs {

struct SetOnDisk {
    std::vector<std::string> shares;     // participant order when the set is known
    std::optional<SchemeRequest> scheme; // the set's, when known
    std::vector<int> chosen;             // the files asked for, as indexes into shares
};

// When every file is a share of one described set and all of that set's
// shares are there: the whole set, its scheme, and the files asked for
// chosen. Else the files as given, all chosen, of no known scheme. Notes on
// descriptions that cannot be read go to `end`.
SetOnDisk OpenSetOnDisk(const std::vector<std::string>& files, JobEnd& end);

} // namespace lumisplit::jobs
