/*
 * Lays out the calibration page. A fixed ring secret is split with a fixed seed into two shares,
 * and each share's black modules are merged into rectangles. Those rectangles are placed once per
 * module size and dot-gain pair: share 1 on the left half, share 2 at the same spot shifted by
 * half the page width. Every size comes from millimetre constants converted to printer dots at the
 * clamped resolution. The page also carries a header, a label under each patch, marks around each
 * half's grid and a scale bar in the footer.
 */
#include "print/Calibration.h"

#include "basis/PatternCounts.h"
#include "print/ModuleRuns.h"
#include "print/PageLayout.h"
#include "random/RandomSource.h"
#include "shares/Shares.h"

#include <algorithm>
#include <cmath>

namespace lumisplit::print {

namespace {

// The side of the test secret in pixels; the largest patch is this many modules wide, which sets
// the grid's pitch.
constexpr int kSecretPixels = 20;
// The shares are a fixed example, not a secret: the same sheet every time.
constexpr std::uint64_t kCalibrationSeed = 20261212;

// A ring: round edges show how well the modules of both films meet.
CBmpImage TestSecret() {
    CBmpImage secret(kSecretPixels, kSecretPixels);
    // The centre is 9.5, so the ring is symmetric. Pixels whose distance from the centre lies from
    // 4 to 9 get 1, the rest 0.
    const double centre = (kSecretPixels - 1) / 2.0;
    for (int row = 0; row < kSecretPixels; ++row)
        for (int column = 0; column < kSecretPixels; ++column) {
            const double distance = std::hypot(row - centre, column - centre);
            secret.SetPixelBW(row, column, distance >= 4 && distance <= 9 ? 1 : 0);
        }
    return secret;
}

// Converts each millimetre value to dots and drops any below least and any already taken, keeping
// the input's order. When two sizes round to the same count, they make only one row or column.
std::vector<int> SnappedDots(std::span<const double> millimetres, int dpi, int least) {
    std::vector<int> dots;
    for (const double mm : millimetres) {
        const int d = MillimetresToDots(mm, dpi);
        if (d >= least && std::find(dots.begin(), dots.end(), d) == dots.end())
            dots.push_back(d);
    }
    return dots;
}

// Each rectangle is scaled by the module size, moved to the patch origin and shrunk by the gain on
// every side. A 2 x 1 rectangle at module 6, gain 1 becomes 10 x 4 dots, starting one dot in.
void AddModules(Page& page, const std::vector<ModuleRect>& rects, double x, double y, int module,
                int gain) {
    for (const ModuleRect& r : rects)
        page.modules.push_back({x + r.column * module + gain, y + r.row * module + gain,
                                double(r.width * module - 2 * gain),
                                double(r.height * module - 2 * gain)});
}

} // namespace

Result<Page> CalibrationPage(int dpi, const Paper& paper) {
    dpi = std::clamp(dpi, kMinDpi, kMaxDpi);
    CBmpImage secret = TestSecret();
    Result<BuiltCounts> basis = BuildPatternCounts(SchemeRequest{}); // (2,2)
    if (!basis)
        return std::move(basis).fault();
    const SeededRandom random(kCalibrationSeed);
    const Result<ShareSet> shares = MakeShares({.method = kRandomBasisColumn,
                                                .secret = secret,
                                                .secretName = "calibration.bmp",
                                                .basis = basis->counts},
                                               random);
    if (!shares)
        return shares.fault();
    // The merged rectangles of the two shares are computed once and reused for every patch.
    const std::vector<ModuleRect> share1 = MergeBlackModules((*shares)[0]);
    const std::vector<ModuleRect> share2 = MergeBlackModules((*shares)[1]);

    const std::vector<int> modules = SnappedDots(kCalibrationModulesMm, dpi, 1);
    const std::vector<int> gains = SnappedDots(kCalibrationGainsMm, dpi, 0);
    const auto dots = [dpi](double mm) { return std::max(1, MillimetresToDots(mm, dpi)); };
    const int margin = dots(kMarginMm);
    const int line = dots(kLineMm);
    const int zone = dots(2 * kMarkRadiusMm + kMarkGapMm);
    // Columns are spaced by the largest patch plus two mark gaps. Rows get three lines for the two
    // labels under each patch.
    const int largest = kSecretPixels * modules.back();
    const int pitchX = largest + dots(2 * kMarkGapMm);
    const int pitchY = largest + 3 * line;

    Page page;
    page.dpi = dpi;
    page.width = paper.widthMm / kMillimetresPerInch * dpi;
    page.height = paper.heightMm / kMillimetresPerInch * dpi;
    // Share 2's grid uses the same offsets as share 1's, plus this shift.
    const int shift = static_cast<int>(page.width / 2); // the right half: share 2
    const int gridLeft = margin + zone;
    const int gridTop = margin + 3 * line + zone;
    // A column per dot-gain allowance, a row per module size.
    const int gridWidth = static_cast<int>(gains.size()) * pitchX;
    const int gridHeight = static_cast<int>(modules.size()) * pitchY;
    const int footerTop = gridTop + gridHeight + zone + line;
    // Refused when the left grid, its mark zone and the margin would cross into the right half, or
    // when the footer and scale bar would run past the page's bottom.
    if (gridLeft + gridWidth + zone + margin > shift || footerTop + 3 * line + margin > page.height)
        return MakeFault(Failure::kPrintPaperTooSmall, {paper.name});

    const double size = dots(kFontMm);
    const double small = dots(kFontMm * 0.8);
    page.texts.push_back({double(margin), double(margin + size), size,
                          "Calibration sheet at " + std::to_string(dpi) +
                              " dpi: print it twice at 100 % on film and lay the second copy"});
    page.texts.push_back({double(margin), double(margin + size + line), size,
                          "over the first, shifted so that its right-hand marks cover the "
                          "left-hand marks. Each patch: module size / dot gain per side."});
    for (std::size_t c = 0; c < modules.size(); ++c)
        for (std::size_t g = 0; g < gains.size(); ++g) {
            // A gain that removes at least the whole module (2 x gain >= module, e.g. module 2,
            // gain 1) would leave no ink, so that cell stays empty but keeps its place.
            if (2 * gains[g] >= modules[c])
                continue;
            const double x = gridLeft + static_cast<int>(g) * pitchX;
            const double y = gridTop + static_cast<int>(c) * pitchY;
            AddModules(page, share1, x, y, modules[c], gains[g]);
            AddModules(page, share2, x + shift, y, modules[c], gains[g]);
            const double below = y + kSecretPixels * modules[c] + line;
            page.texts.push_back(
                {x, below, small, FormatMillimetres(DotsToMillimetres(modules[c], dpi)) + " /"});
            page.texts.push_back({x, below + line * 0.8, small,
                                  FormatMillimetres(DotsToMillimetres(gains[g], dpi))});
        }
    const double radius = dots(kMarkRadiusMm);
    const int offset = dots(kMarkGapMm) + static_cast<int>(radius);
    // Two x and two y positions give four marks per half, eight in all, outside the grid's
    // corners.
    for (const int half : {0, shift})
        for (const int x : {gridLeft - offset, gridLeft + gridWidth + offset - pitchX + largest})
            for (const int y : {gridTop - offset, gridTop + gridHeight + offset - line})
                page.marks.push_back(
                    {double(x + half), double(y), radius, radius * 1.25, double(dots(0.1))});
    AddScaleBar(page, paper.inches, {margin, footerTop});
    return page;
}

} // namespace lumisplit::print
