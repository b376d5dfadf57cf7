#pragma once
// What a share set says of itself: the description beside a share, or in a
// folder, and where a given share stands in it.

#include "jobs/JobEnd.h"
#include "shares/SetDescription.h"

#include <optional>
#include <string>

namespace lumisplit::jobs {

struct InfoResult : JobEnd {
    std::optional<SetDescription> set;
    std::string descriptionPath;
    int participant = -1;            // from 0, when a share was asked about
    std::optional<bool> pixelsMatch; // whether that share's pixels are still those described
};

// path: a share file or a folder holding a set.
InfoResult RunInfo(const std::string& path);

// The description for a person, one fact a line.
std::string InfoText(const InfoResult& info);

} // namespace lumisplit::jobs
