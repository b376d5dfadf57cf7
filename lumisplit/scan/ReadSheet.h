#pragma once
// A share read back from a scan or photograph of its printed sheet: the four
// registration marks found, the perspective between them undone, the module
// grid found and every module judged black or white.

#include "base/Failure.h"
#include "base/Progress.h"
#include "halftone/GreyImage.h"
#include "imaging/BmpImage.h"
#include "scan/MarkSearch.h"
#include "scan/ModuleSampling.h"

#include <optional>
#include <string>

namespace lumisplit::scan {

// What is known of the share beforehand; each narrows the search.
struct SheetHints {
    std::optional<double> moduleMm; // as asked of print; whole printer dots may differ a little
    std::optional<int> columns;     // the share's size, from its set's description
    std::optional<int> rows;
};

struct SheetRead {
    CBmpImage share;
    MarksFound marks;
    ModuleGrid grid;        // in the rectified sheet, whose units are about the page's pixels
    double moduleMm = 0;    // as measured against the marks' size
    double pixelsPerMm = 0; // of the page
};

// Refused, naming `what`: no marks at all (kScanNoMarks), fewer than four
// (kScanMarksMissing, naming the corners found and those missing), marks that
// do not stand as a sheet's corners (kScanMarksAskew), no module grid between
// them (kScanNoGrid), a stop (kStopped).
Result<SheetRead> ReadSheet(const GreyImage& page, const SheetHints& hints, const std::string& what,
                            const Progress& progress);

// "top left and top right", "bottom left": the corners as the refusals name them.
std::string CornerNames(const std::vector<Corner>& corners);
// What the refusal says of the marks not found: "the bottom ones are
// missing", "the one at top right is missing".
std::string MissingMarks(const std::vector<Corner>& corners);

} // namespace lumisplit::scan
