#pragma once
// Reading each module of the share: the mean grey of its central part,
// judged black or white against the levels of the modules around it, so
// that light falling unevenly on the page moves no module across.

#include "base/Failure.h"
#include "base/Progress.h"
#include "halftone/GreyImage.h"
#include "imaging/BmpImage.h"
#include "scan/GridFit.h"
#include "scan/Homography.h"

#include <vector>

namespace lumisplit::scan {

struct ModuleGrid {
    AxisGrid columns;
    AxisGrid rows;
};

// The grey at a point of the page between its pixels (bilinear), the
// nearest edge's beyond them, white at no point at all.
double GreyAt(const GreyImage& page, PointF point);

// The grey of every module, row by row from the top; rectified coordinates
// are taken into the page by `toPage`. Refused only when told to stop.
Result<std::vector<double>> ModuleLevels(const GreyImage& page, const Homography& toPage,
                                         const ModuleGrid& grid, const Progress& progress);

// The modules as a 1-bit picture of columns x rows, black where darker than
// the threshold of its neighbourhood (kImageNoMemory when it cannot be made).
Result<CBmpImage> JudgeModules(const std::vector<double>& levels, int columns, int rows);

} // namespace lumisplit::scan
