#pragma once
// The pictures a job reads: the secret and the covers of a split, the layers
// of a stack. Each set of pictures is weighed from the files' headers before
// any is read, so both programs refuse the same over-large input.

#include "formats/BwPictures.h"
#include "imaging/BmpImage.h"

#include <optional>
#include <string>
#include <vector>

namespace lumisplit::jobs {

// The picture as ReadBwPicture reads it; only a picture that is not read as
// a stored BMP (ReadAsStoredBmp) loads the formats module.
Result<BwPicture> ReadPicture(const std::string& path, const std::optional<BwOptions>& conversion);

// The covers in order, weighed against kCoverBudgetBytes first (the BMP ones;
// the other formats' decoder has a pixel budget of its own), or the first
// refusal.
Result<std::vector<BwPicture>> ReadCovers(const std::vector<std::string>& paths,
                                          const std::optional<BwOptions>& conversion);

// The layers in order, weighed with the 1-bit result against
// kStackBudgetBytes first; pictures of other formats become black and white
// as bw does; or the first refusal.
Result<std::vector<CBmpImage>> ReadLayers(const std::vector<std::string>& paths);

// Pointers to the pictures, for the core's calls that take several.
std::vector<const CBmpImage*> PointersTo(const std::vector<CBmpImage>& pictures);

} // namespace lumisplit::jobs
