#pragma once
// Stacking printed shares: a pixel is black wherever any layer is black.

#include "base/Failure.h"
#include "base/Progress.h"
#include "imaging/BmpImage.h"
#include "shares/Reveal.h"

#include <optional>
#include <string>
#include <vector>

namespace lumisplit {

// The 1-bit result image, the size of the first layer; larger layers are cut
// to that size. Refused (the fault answered) when there is no layer, or a
// layer has no pixels ("ERROR: Layer 2 (name) cannot be read.") or is narrower
// or lower than the first; the faults name names[i] for layers[i] (as many
// names as layers, else std::invalid_argument: the caller's mistake). `progress` is told rows done
// of rows; told to stop, it answers an image without pixels and no fault. Layers of any depth mix;
// 1-bit layers are combined a byte at a time. The layers' pixels, from their headers, and the 1-bit
// result together within kStackBudgetBytes: checked before any layer is read.
// `reveal` combines the rows (Reveal.h; kClean as kOr: its blocks are the
// caller's, CleanBlocks).
Outcome CheckStackBudget(const std::vector<BmpHeader>& layers);

Result<CBmpImage> StackLayers(const std::vector<const CBmpImage*>& layers,
                              const std::vector<std::string>& names, const Progress& progress = {},
                              Reveal reveal = Reveal::kOr);

} // namespace lumisplit
