#pragma once
// Printed sheets measured against their plan: every module where its share
// pixel is, of the module's size within one dot, the picture as black as the
// share within 0.5 %, and the scale bar at its length.

#include "imaging/BmpImage.h"
#include "print/PageLayout.h"
#include "print/Raster.h"

#include <string>
#include <vector>

namespace lumisplit::test {

// What differs, one line each; empty when the pages are true. pages[i]
// shows shares[i]; barDots is the scale bar's length in raster dots.
std::string TrueSizeMismatches(const std::vector<Raster>& pages, const print::SheetPlan& plan,
                               const std::vector<CBmpImage>& shares, int rasterDpi, double barDots);

} // namespace lumisplit::test
