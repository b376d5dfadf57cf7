// The page layout without rendering: merged module runs, the sheet plan with
// its refusals, what a share's page holds, and the calibration sheet's paper.

#include "print/Calibration.h"
#include "print/ModuleRuns.h"
#include "print/PageLayout.h"
#include "shares/ShareTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace lumisplit::print {
namespace {

using test::MakePicture;
using test::RandomPicture;

// Which modules the rectangles cover, top row first; fails on an overlap.
std::vector<std::vector<int>> Coverage(const std::vector<ModuleRect>& rects, int width,
                                       int height) {
    // One counter per module, indexed [row][column] with row 0 the top row. A rectangle reaching
    // past the picture makes at() throw std::out_of_range. Two rectangles over one module leave a
    // 2 there, which the caller's comparison then rejects.
    std::vector<std::vector<int>> covered(height, std::vector<int>(width, 0));
    for (const ModuleRect& r : rects)
        for (int y = r.row; y < r.row + r.height; ++y)
            for (int x = r.column; x < r.column + r.width; ++x)
                ++covered.at(y).at(x);
    return covered;
}

// For each colour depth, a module must be counted exactly once if it is not white and never if it
// is. So the runs neither overlap, miss a black module nor spill onto a white one.
TEST(ModuleRunsTest, CoverExactlyTheBlackPixelsOnce) {
    for (const int depth : {1, 8, 24}) {
        const CBmpImage picture = RandomPicture(53, 17, depth, 7);
        const auto covered = Coverage(MergeBlackModules(picture), 53, 17);
        // The picture's rows run bottom-up, so coverage row 0 (the top) is picture row 16 of 17.
        // At depths 8 and 24, any pixel GetPixelBW does not call 'w' must be covered.
        for (int row = 0; row < 17; ++row)
            for (int column = 0; column < 53; ++column)
                ASSERT_EQ(covered[row][column], picture.GetPixelBW(16 - row, column) == 'w' ? 0 : 1)
                    << "depth " << depth << " at " << row << "," << column;
    }
}

TEST(ModuleRunsTest, MergesRunsAndRepeatedRows) {
    // Rows top to bottom: a 3-wide bar over two rows, then a different run, then the bar again.
    const std::vector<std::string> art = {".###..", ".###..", "##...#", ".###.."};
    // MakePicture's row 0 is the bottom row, hence art[3 - row] to draw the art top row first.
    const CBmpImage picture =
        MakePicture(6, 4, 1, [&art](int row, int column) { return art[3 - row][column] == '#'; });
    // MergeBlackModules' output order is not under test: sorting by row, then column, makes the
    // comparison independent of it.
    std::vector<ModuleRect> rects = MergeBlackModules(picture);
    std::sort(rects.begin(), rects.end(), [](const ModuleRect& a, const ModuleRect& b) {
        return std::tie(a.row, a.column) < std::tie(b.row, b.column);
    });
    // By the art, each expected rectangle reads as column, row, width, height. The bar at column 1
    // spans rows 0 and 1 as one 3 x 2 rectangle. Row 2 gives two runs, columns 0 to 1 and column
    // 5. The bar's return in row 3 stays separate because row 2 breaks it.
    EXPECT_EQ(rects,
              (std::vector<ModuleRect>{{1, 0, 3, 2}, {0, 2, 2, 1}, {5, 2, 1, 1}, {1, 3, 3, 1}}));
    // An all-white picture yields no rectangles and an all-black 9 x 9 one a single rectangle over
    // all of it, so runs merge both across and down.
    EXPECT_TRUE(MergeBlackModules(MakePicture(9, 9, 1, [](int, int) { return false; })).empty());
    EXPECT_EQ(MergeBlackModules(MakePicture(9, 9, 1, [](int, int) { return true; })),
              (std::vector<ModuleRect>{{0, 0, 9, 9}}));
}

// Each string must parse, because ParseLength's result is dereferenced unchecked. The paper is
// left at its default, which the refusal message checked further down names as A4.
PrintOptions Options(const char* module, int dpi = 600, const char* gain = "0mm") {
    PrintOptions options;
    options.module = *ParseLength(module);
    options.dotGain = *ParseLength(gain);
    options.dpi = dpi;
    return options;
}

// No module asked for: the largest that fits.
PrintOptions Fitting(int dpi = 600, Paper paper = A4()) {
    // The module is left unset, which is what makes PlanSheets choose the largest module that
    // fits.
    PrintOptions options;
    options.dpi = dpi;
    options.paper = std::move(paper);
    return options;
}

// Lengths become whole printer dots by rounding to the nearest. 0.5 mm at 600 dpi is 11.81 dots,
// so 12. 0.04 mm is 0.47 dots at 300 dpi, so no gain, but 1.89 dots at 1200 dpi, so 2. 0.0423 mm
// at 600 dpi is 0.999 dots, so 1.
TEST(PlanSheetsTest, SnapsModulesAndGainToWholeDots) {
    struct Case {
        const char* module;
        int dpi;
        const char* gain;
        int moduleDots, gainDots;
    };
    for (const Case& c : {Case{"0.5mm", 600, "0mm", 12, 0}, Case{"0.5mm", 300, "0.04mm", 6, 0},
                          Case{"0.25mm", 1200, "0.04mm", 12, 2}, Case{"3dots", 600, "1dot", 3, 1},
                          Case{"0.02in", 600, "0mm", 12, 0}, Case{"0.0423mm", 600, "0mm", 1, 0}}) {
        // A 10 x 10 share fits at every one of these modules, so only the rounding is exercised.
        const auto plan = PlanSheets(10, 10, Options(c.module, c.dpi, c.gain), "x");
        ASSERT_TRUE(plan) << c.module << " " << plan.fault().Text();
        EXPECT_EQ(plan->moduleDots, c.moduleDots) << c.module << " at " << c.dpi;
        EXPECT_EQ(plan->gainDots, c.gainDots) << c.gain << " at " << c.dpi;
    }
}

// Each option set must be refused with exactly its failure code, not merely refused.
TEST(PlanSheetsTest, RefusesWithItsCode) {
    struct Case {
        PrintOptions options;
        int columns;
        Failure code;
    };
    // The module is valid, but a 60 x 60 mm paper leaves no room for the picture.
    PrintOptions tiny = Options("0.5mm");
    tiny.paper = *ParsePaper("60x60mm");
    // At 72 dpi the unasked module is one dot, so a one-dot gain on each side leaves nothing of
    // it.
    PrintOptions fittingGain = Fitting(72);
    fittingGain.dotGain = *ParseLength("1dot");
    // Worked numbers: 0.03 mm at 600 dpi is 0.71 dots; 4 dots less 2 dots of gain on each side is
    // 0. 400 columns of 12 dots are 4800 dots, 203 mm, which A4 cannot hold at this module. 5000
    // columns even at one dot are 1764 mm at 72 dpi and 212 mm at 600 dpi, both wider than A4's
    // 210 mm.
    const Case cases[] = {
        {Options("0.03mm"), 10, Failure::kPrintModuleBelowDot},
        {Options("0.5dots"), 10, Failure::kPrintModuleBelowDot},
        {Options("4dots", 600, "2dots"), 10, Failure::kPrintDotGainTooLarge},
        {fittingGain, 10, Failure::kPrintDotGainTooLarge}, // 0.5 mm is one dot at 72 dpi
        {tiny, 10, Failure::kPrintPaperTooSmall},
        {Fitting(600, *ParsePaper("60x60mm")), 10, Failure::kPrintPaperTooSmall},
        {Options("0.5mm"), 400, Failure::kPrintDoesNotFit},
        {Options("1dot", 72), 5000, Failure::kPrintNeverFits},
        {Fitting(72), 5000, Failure::kPrintNeverFits},
        {Fitting(600), 5000, Failure::kPrintNeverFits},
    };
    for (const Case& c : cases) {
        // The height stays at 10 rows, so only the columns decide the refusals of fit.
        const Result<SheetPlan> plan = PlanSheets(c.columns, 10, c.options, "the shares");
        // The assertion stops the case before failure() would be read from a plan that succeeded.
        ASSERT_FALSE(plan);
        EXPECT_EQ(plan.failure(), c.code) << plan.fault().Text();
    }
}

// The refusal must name the shares' description and the paper. The dot count it offers must be
// exactly the boundary: that many dots fits, one more does not.
TEST(PlanSheetsTest, TheLargestModuleNamedFitsAndOneDotMoreDoesNot) {
    const Result<SheetPlan> refused =
        PlanSheets(400, 300, Options("0.5mm"), "3 shares of 400 x 300 pixels");
    ASSERT_EQ(refused.failure(), Failure::kPrintDoesNotFit);
    const std::string message = refused.fault().Text();
    EXPECT_NE(message.find("3 shares of 400 x 300 pixels"), std::string::npos) << message;
    EXPECT_NE(message.find("A4"), std::string::npos) << message;
    const std::size_t at = message.find("largest module that fits is ");
    ASSERT_NE(at, std::string::npos) << message;
    // The dot count is the number in parentheses after the millimetres, as in '0.254 mm (6 dots at
    // 600 dpi)'. stoi reads the digits and stops at the space.
    const std::size_t open = message.find('(', at);
    const int largest = std::stoi(message.substr(open + 1));
    const std::string dots = std::to_string(largest) + "dots";
    // A module given in dots involves no rounding, so the boundary is tested exactly.
    EXPECT_TRUE(PlanSheets(400, 300, Options(dots.c_str()), "x"));
    const std::string more = std::to_string(largest + 1) + "dots";
    EXPECT_EQ(PlanSheets(400, 300, Options(more.c_str()), "x").failure(),
              Failure::kPrintDoesNotFit);
}

// Without an asked module, the plan must pick the largest whole number of dots that fits the paper
// and stays at or under kDefaultModuleMm.
TEST(PlanSheetsTest, UnaskedModuleIsTheLargestThatFitsUpToHalfAMillimetre) {
    struct Case {
        int columns, rows, dpi;
        Paper paper;
        int moduleDots;
    };
    const Case cases[] = {
        {2000, 2000, 600, A4(), 2},     // the paper sets the module
        {2000, 2000, 600, Letter(), 2}, // on Letter too
        {480, 640, 600, A4(), 8},       // a 480 x 640 picture: 0.339 mm
        {480, 700, 600, A4(), 7},       // the height sets it
        {640, 480, 600, A4(), 6},       // the width sets it
        {10, 8, 600, A4(), 11},         // 0.5 mm sets it: 12 dots would be 0.508 mm
        {10, 8, 1200, Letter(), 23},    // 23.6 dots
        {10, 8, 254, A4(), 5},          // exactly 0.5 mm
        {10, 8, 72, A4(), 1},           // 0.5 mm is 1.4 dots
        {480, 640, 72, A4(), 1},        // only one dot fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows) + " at " +
                     std::to_string(c.dpi) + " dpi on " + c.paper.name);
        const auto plan = PlanSheets(c.columns, c.rows, Fitting(c.dpi, c.paper), "x");
        ASSERT_TRUE(plan) << plan.fault().Text();
        EXPECT_EQ(plan->moduleDots, c.moduleDots);
        // The 1e-9 allows floating-point error where the chosen module equals the cap, as with 5
        // dots at 254 dpi.
        EXPECT_LE(DotsToMillimetres(plan->moduleDots, c.dpi), kDefaultModuleMm + 1e-9);
        // One dot more is either over the cap or does not fit.
        const std::string more = std::to_string(plan->moduleDots + 1) + "dots";
        PrintOptions larger = Fitting(c.dpi, c.paper);
        larger.module = ParseLength(more);
        // One dot more must be ruled out for a reason: either it exceeds the cap, or the plan with
        // it fails.
        const bool overCap = DotsToMillimetres(plan->moduleDots + 1, c.dpi) > kDefaultModuleMm;
        EXPECT_TRUE(overCap || !PlanSheets(c.columns, c.rows, larger, "x"));
        // The same sheet as when that module is asked for.
        larger.module = Length{double(plan->moduleDots), LengthUnit::kDot};
        const auto asked = PlanSheets(c.columns, c.rows, larger, "x");
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->picture.x, plan->picture.x);
        EXPECT_EQ(asked->footer.y, plan->footer.y);
    }
}

// Worked for the first case: 8 dots at 600 dpi is 0.3387 mm, shown as 0.339. 480 x 8 and 640 x 8
// dots are 162.6 x 216.7 mm, shown as 163 x 217. A custom paper is named by its sides, '100x120
// mm'.
TEST(PrintedSizeTest, NamesModuleShareSizeAndPaper) {
    struct Case {
        int columns, rows;
        PrintOptions options;
        const char* text;
    };
    PrintOptions custom = Options("12dots");
    custom.paper = *ParsePaper("100x120mm");
    const Case cases[] = {
        {480, 640, Fitting(), "module 0.339 mm, each share 163 x 217 mm on A4"},
        {2000, 2000, Fitting(600, Letter()), "module 0.085 mm, each share 169 x 169 mm on Letter"},
        {10, 8, custom, "module 0.508 mm, each share 5 x 4 mm on 100x120 mm"},
    };
    for (const Case& c : cases) {
        const auto plan = PlanSheets(c.columns, c.rows, c.options, "x");
        ASSERT_TRUE(plan) << c.text;
        EXPECT_EQ(PrintedSize(*plan), c.text);
    }
}

// The patches of both shares side by side need half a sheet's width each.
TEST(CalibrationPageTest, RefusesAPaperTooSmallForThePatches) {
    // A4 at 600 dpi is accepted and 100 x 120 mm refused as too small. The refusal's particulars
    // hold just the paper's name as printed text shows it.
    EXPECT_TRUE(CalibrationPage(600, A4()));
    const Result<Page> page = CalibrationPage(600, *ParsePaper("100x120mm"));
    ASSERT_EQ(page.failure(), Failure::kPrintPaperTooSmall);
    EXPECT_EQ(page.fault().particulars, std::vector<std::string>{"100x120 mm"});
}

TEST(SharePageTest, ModulesMarksAndLabelsStandWhereThePlanSays) {
    // Black wherever row plus column is even: 12 black modules of 24, none beside another across
    // or down.
    const CBmpImage share = MakePicture(6, 4, 1, [](int row, int column) {
        return (row + column) % 2 == 0; // a checkerboard: no runs merge
    });
    // 10-dot modules with 2 dots of gain per side, so each black rectangle shrinks to 6 x 6 dots,
    // 2 dots in from its module's edges.
    const auto plan = PlanSheets(6, 4, Options("10dots", 600, "2dots"), "x");
    ASSERT_TRUE(plan);
    // Share 2 of 3, scheme text, set id, title and file name, as the label lines checked below
    // show.
    const Page page = SharePage(*plan, share, {2, 3, "(2,3)", "ABCD-0123", "Title", "capa2.bmp"});
    // A checkerboard has no runs to merge, so there is one rectangle per black module.
    ASSERT_EQ(page.modules.size(), 12u);
    for (const DotRect& r : page.modules) {
        EXPECT_EQ(r.width, 10 - 2 * 2);
        EXPECT_EQ(r.height, 10 - 2 * 2);
        // The picture spans 60 x 40 dots (6 and 4 modules of 10). No shrunk rectangle may reach
        // into the 2-dot border the gain leaves at the picture's edges.
        EXPECT_GE(r.x, plan->picture.x + 2);
        EXPECT_LE(r.x + r.width, plan->picture.x + 6 * 10 - 2);
        EXPECT_GE(r.y, plan->picture.y + 2);
        EXPECT_LE(r.y + r.height, plan->picture.y + 4 * 10 - 2);
    }
    // Marks are on unless turned off, and a page carries four of them.
    ASSERT_EQ(page.marks.size(), 4u);
    for (const Mark& mark : page.marks) {
        // Outside the picture: the whole mark clears it on at least one axis.
        const bool beside =
            mark.x + mark.arm < plan->picture.x || mark.x - mark.arm > plan->picture.x + 60;
        const bool above =
            mark.y + mark.arm < plan->picture.y || mark.y - mark.arm > plan->picture.y + 40;
        EXPECT_TRUE(beside && above);
    }
    std::string text;
    for (const TextLine& line : page.texts)
        text += line.text + "\n";
    // The module line shows 10 dots as 0.4233 mm, rounded to 0.423; the gain line shows 2 dots as
    // 0.0847 mm, rounded to 0.085.
    for (const char* word : {"Title", "Share 2 of 3", "scheme (2,3)", "set ABCD-0123",
                             "module 0.423 mm (10 dots at 600 dpi)", "capa2.bmp", "50 mm",
                             "dot gain 0.085 mm (2 dots at 600 dpi) per side", kHundredPercentNote})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;

    // On Letter with marks off and no gain: no marks, full 10-dot modules, and a scale labelled '2
    // in' in place of '50 mm'.
    PrintOptions letter = Options("10dots");
    letter.paper = Letter();
    letter.marks = false;
    const auto inches = PlanSheets(6, 4, letter, "x");
    ASSERT_TRUE(inches);
    // An empty title and file name must still give a full page.
    const Page plain = SharePage(*inches, share, {1, 1, "(?,1)", "ABCD-0123", "", ""});
    EXPECT_TRUE(plain.marks.empty());
    EXPECT_EQ(plain.modules.front().width, 10);
    bool twoInches = false;
    for (const TextLine& line : plain.texts)
        twoInches |= line.text == "2 in";
    EXPECT_TRUE(twoInches);
}

} // namespace
} // namespace lumisplit::print
