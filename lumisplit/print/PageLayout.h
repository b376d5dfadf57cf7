#pragma once
// The sheets of one print run: one page per share, every share's top-left at
// the same place on every page, every share pixel a square module of whole
// printer dots. Registration marks stand outside the picture's corners, the
// label above it, the scale bar and the "100 %" note below.

#include "base/Failure.h"
#include "base/Vocabulary.h"
#include "imaging/BmpImage.h"
#include "print/Page.h"
#include "print/Units.h"

#include <array>
#include <optional>
#include <string>

namespace lumisplit::print {

// The module chosen when none is asked for: large enough to lay films by hand.
inline constexpr double kDefaultModuleMm = 0.5;

struct PrintOptions {
    int dpi = 600;
    Paper paper = A4();
    // Empty: the largest whole number of dots that fits the paper, at most kDefaultModuleMm.
    std::optional<Length> module;
    Length dotGain{0, LengthUnit::kMillimetre}; // taken off every side of black areas
    bool marks = true;
};

struct DotPoint {
    int x = 0;
    int y = 0;
};

// Where everything goes, the same for every sheet of the run.
struct SheetPlan {
    int dpi = 600;
    Paper paper;
    double pageWidth = 0; // dots
    double pageHeight = 0;
    int moduleDots = 1;
    int gainDots = 0;
    int columns = 0; // of the largest share
    int rows = 0;
    DotPoint picture; // the top-left corner of every share
    bool marks = true;
    std::array<DotPoint, 4> markCentres{}; // top-left, top-right, bottom-left, bottom-right
    DotPoint label;                        // the baseline of the first label line
    DotPoint footer;                       // the top-left of the scale bar
};

// What a sheet says about its share.
struct ShareLabel {
    int number = 1; // 1-based
    int count = 1;
    std::string scheme; // "(3,5)"
    std::string setId;  // shared by all sheets of the run
    std::string title;  // optional first line
    std::string source; // the share's file name, optional
};

// Plans sheets for shares of at most columns x rows pixels. Refuses with its
// fault: a module under one printer dot, a dot-gain
// allowance that leaves nothing of a module, a paper too small for margins,
// marks and labels, a picture that does not fit even at one dot per module,
// or one that does not fit at the module asked for (the message names the
// largest module that fits). `what` names the picture in those faults.
Result<SheetPlan> PlanSheets(int columns, int rows, const PrintOptions& options,
                             const std::string& what);

// The page of one share.
Page SharePage(const SheetPlan& plan, const CBmpImage& share, const ShareLabel& label);

// The scheme as a label shows it: "(2,2)", "(3,5)", "general, 4 shares".
std::string SchemeLabel(Scheme scheme, int n, int k);

// "0.508 mm (12 dots at 600 dpi)"
std::string DescribeDots(int dots, int dpi);

// What the sheets will measure, said before printing them:
// "module 0.339 mm, each share 163 x 217 mm on A4".
std::string PrintedSize(const SheetPlan& plan);

// Furniture every sheet carries: the scale bar (50 mm, or 2 in on an inch
// paper) at `at` with its caption, and below it the note that the sheet must
// be printed at 100 %.
void AddScaleBar(Page& page, bool inches, DotPoint at);

// Sizes of the furniture, in millimetres.
inline constexpr double kMarginMm = 10;
inline constexpr double kFontMm = 3;
inline constexpr double kLineMm = 4.5;
inline constexpr double kMarkRadiusMm = 3;
inline constexpr double kMarkGapMm = 2; // between the picture and a mark's circle
inline constexpr double kFooterMm = 15;
inline constexpr const char* kHundredPercentNote = "print at 100 %, no fit to page";

} // namespace lumisplit::print
