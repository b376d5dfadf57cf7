#pragma once
// The stack: share files laid on each other as printed transparencies, the
// result written as a 1-bit picture.

#include "basis/ThresholdWeights.h"
#include "imaging/LayerTransform.h"
#include "jobs/JobEnd.h"
#include "jobs/JobHost.h"
#include "jobs/ShareFormat.h"
#include "shares/Reveal.h"

#include <optional>
#include <string>
#include <vector>

namespace lumisplit::jobs {

// The most layers one stack takes: a share set's participants (a threshold
// set of the command line's has up to 64).
inline constexpr std::size_t kMaxLayers = kMaxWideParticipants;

struct StackRequest {
    std::vector<std::string> layers; // 1 to kMaxLayers
    std::string output;              // where the result goes
    ShareFormat format = ShareFormat::kBmp;
    // By layer, how it is laid (flipped, turned, shifted); missing or kNone:
    // as it is. Untransformed BMP layers go by bands of rows; any transform
    // holds every layer whole, with a 1-bit copy of each transformed one.
    std::vector<LayerTransform> transforms = {};
    Reveal reveal = Reveal::kOr;
    // kClean's block; 0 x 0: the set's, from its description (share size over
    // secret size), or 1 x 1 for layers of no known set.
    RevealBlock block{0, 0};
};

// The set the layers were found to belong to, by its description.
struct StackedSet {
    std::string setId;
    std::string scheme;            // "(3,5)"
    std::vector<int> participants; // from 0, in layer order
    bool qualified = false;
};

struct StackResult : JobEnd {
    int width = 0;
    int height = 0;
    std::optional<StackedSet> set;        // when every layer is a share of one described set
    std::optional<RevealBlock> cleanedBy; // kClean: the block it went by
};

StackResult RunStack(const StackRequest& request, JobHost& host);

} // namespace lumisplit::jobs
