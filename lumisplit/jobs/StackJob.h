#pragma once
// The stack: share files laid on each other as printed transparencies, the
// result written as a 1-bit picture.

#include "jobs/JobEnd.h"
#include "jobs/JobHost.h"
#include "jobs/ShareFormat.h"

#include <string>
#include <vector>

namespace lumisplit::jobs {

// The most layers one stack takes: a share set's participants.
inline constexpr std::size_t kMaxLayers = 9;

struct StackRequest {
    std::vector<std::string> layers; // 1 to kMaxLayers
    std::string output;              // where the result goes
    ShareFormat format = ShareFormat::kBmp;
};

struct StackResult : JobEnd {
    int width = 0;
    int height = 0;
};

StackResult RunStack(const StackRequest& request, JobHost& host);

} // namespace lumisplit::jobs
