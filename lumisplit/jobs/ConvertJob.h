#pragma once
// The conversion of a picture of any format to black and white, written as a
// 1-bit BMP or PNG (by the output's extension).

#include "halftone/Halftone.h"
#include "jobs/JobEnd.h"

#include <functional>
#include <optional>
#include <string>

namespace lumisplit::jobs {

struct ConvertRequest {
    std::string picture;
    std::string output; // never the picture itself
    // How, once the picture's grey levels are known; empty when the person
    // gives up. Without it, the picture decides (BwMethod::kAuto).
    std::function<std::optional<BwOptions>(const GreyImage& picture)> choose;
};

struct ConvertResult : JobEnd {
    int width = 0;
    int height = 0;
    BwOptions asked;              // what was chosen
    std::optional<BwResult> done; // what was done (its pixels already written and dropped)
};

ConvertResult RunConvert(const ConvertRequest& request);

} // namespace lumisplit::jobs
