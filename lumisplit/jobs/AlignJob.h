#pragma once
// Two found shares aligned: where the second lies on the first so that what
// they hide shows (align/Align.h), and the stack at that place written as a
// 1-bit picture in the first share's frame.

#include "align/Align.h"
#include "jobs/JobEnd.h"
#include "jobs/JobHost.h"
#include "jobs/ShareFormat.h"

#include <optional>
#include <string>
#include <vector>

namespace lumisplit::jobs {

struct AlignJobRequest {
    std::string first;  // the share laid on
    std::string second; // the share slid (and turned) over it
    std::string output; // where the stack goes; empty: nothing written
    ShareFormat format = ShareFormat::kBmp;
    std::vector<align::Orientation> orientations{align::Orientation::kAsIs};
};

struct AlignResult : JobEnd {
    // The best place and its figures, also when it shows nothing
    // (kAlignNothingShows then stops the job before anything is written).
    std::optional<align::Alignment> alignment;
    bool written = false;
};

AlignResult RunAlign(const AlignJobRequest& request, JobHost& host);

// The orientations a search tries: as it is, and with `flips` mirrored, with
// `turns` turned by every quarter turn.
enum class SearchFlips { kNo, kYes };
enum class SearchTurns { kNo, kYes };
std::vector<align::Orientation> SearchedOrientations(SearchFlips flips, SearchTurns turns);

} // namespace lumisplit::jobs
