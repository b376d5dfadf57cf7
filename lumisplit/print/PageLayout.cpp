/*
 * Plans a print run in whole printer dots and builds each share's page from that plan. PlanSheets
 * fixes the dpi, module size, dot gain, picture origin, mark centres, label and footer once,
 * refusing sizes that cannot work. SharePage then turns a share's merged black rectangles, the
 * marks, the label lines and, through AddScaleBar, the scale bar into one Page. Every sheet of a
 * run uses the same SheetPlan, so every share's picture starts at the same dot.
 */
#include "print/PageLayout.h"

#include "print/ModuleRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lumisplit::print {

namespace {

// Far beyond any page at any resolution we accept; keeps the arithmetic in range.
constexpr double kMaxDots = 1e7;

// Never less than one dot, so thin furniture such as rules and mark lines still prints at low
// resolutions.
int Dots(double millimetres, int dpi) {
    return std::max(1, MillimetresToDots(millimetres, dpi));
}

// Capped at kMaxDots before rounding, so the cast to int stays in range for any length given.
int RoundedDots(const Length& length, int dpi) {
    return static_cast<int>(std::lround(std::min(length.Dots(dpi), kMaxDots)));
}

// From the edge of the picture to the far side of a mark's circle.
int MarkZone(int dpi) {
    return Dots(2 * kMarkRadiusMm + kMarkGapMm, dpi);
}
int LabelBlock(int dpi) {
    return Dots(3 * kLineMm + kMarkGapMm, dpi);
}

// A little slack, so that "0.0423mm" at 600 dpi still means one dot.
constexpr double kSlack = 1e-3;

// Where the picture may go, in dots: the page less its margins, the marks
// around the picture, the label above and the footer below. Below 1 either
// way when the paper leaves nothing.
struct Room {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// The frame of margin plus mark zone is taken from both sides; vertically, the label block and the
// footer are taken as well, so the result may be zero or negative.
Room PictureRoom(std::int64_t pageWidth, std::int64_t pageHeight, int dpi) {
    const int frame = Dots(kMarginMm, dpi) + MarkZone(dpi);
    return {pageWidth - 2 * frame, pageHeight - 2 * frame - LabelBlock(dpi) - Dots(kFooterMm, dpi)};
}

// The largest module, in dots, at which columns x rows fit; below 1 when none does.
std::int64_t LargestFit(const Room& room, int columns, int rows) {
    // Integer division gives whole dots: a room of 4000 x 5000 dots and a 100 x 200 picture give
    // min(40, 25) = 25. A zero count is treated as one.
    return std::min(room.width / std::max(columns, 1), room.height / std::max(rows, 1));
}

// The module asked for, snapped to whole dots; refused under one dot.
Result<int> AskedModule(const Length& module, int dpi) {
    const double exact = module.Dots(dpi);
    // With the slack, 0.0423 mm at 600 dpi (about 0.9992 dots) passes and rounds to one dot, while
    // 0.04 mm (about 0.945 dots) is refused.
    if (exact < 1 - kSlack)
        return MakeFault(Failure::kPrintModuleBelowDot,
                         {FormatMillimetres(DotsToMillimetres(exact, dpi)), std::to_string(dpi)});
    return std::max(1, RoundedDots(module, dpi));
}

// As large as fits, never over kDefaultModuleMm, and one dot when nothing
// fits, so that the picture is refused as too large at any module.
int DefaultModule(std::int64_t largest, int dpi) {
    // At 600 dpi the cap is floor(0.5 / 25.4 * 600 + 0.001) = 11 dots, so a picture whose largest
    // fit is 7 gets 7.
    const auto cap = static_cast<std::int64_t>(
        std::floor(kDefaultModuleMm / kMillimetresPerInch * dpi + kSlack));
    return static_cast<int>(std::max<std::int64_t>(1, std::min(cap, largest)));
}

} // namespace

std::string SchemeLabel(Scheme scheme, int n, int k) {
    switch (scheme) {
    case kScheme22:
        return "(2,2)";
    case kScheme2N:
        return "(2," + std::to_string(n) + ")";
    case kSchemeNN:
        return "(" + std::to_string(n) + "," + std::to_string(n) + ")";
    case kSchemeKN:
        return "(" + std::to_string(k) + "," + std::to_string(n) + ")";
    case kSchemeGeneral:
        break;
    }
    // Reached for kSchemeGeneral and for any value outside the cases above.
    return "general, " + std::to_string(n) + " shares";
}

std::string DescribeDots(int dots, int dpi) {
    return FormatMillimetres(DotsToMillimetres(dots, dpi)) + " (" + std::to_string(dots) +
           (dots == 1 ? " dot" : " dots") + " at " + std::to_string(dpi) + " dpi)";
}

std::string PrintedSize(const SheetPlan& plan) {
    const auto millimetres = [&plan](int pixels) {
        return std::to_string(
            std::lround(DotsToMillimetres(double(pixels) * plan.moduleDots, plan.dpi)));
    };
    return "module " + FormatMillimetres(DotsToMillimetres(plan.moduleDots, plan.dpi)) +
           ", each share " + millimetres(plan.columns) + " x " + millimetres(plan.rows) +
           " mm on " + plan.paper.name;
}

Result<SheetPlan> PlanSheets(int columns, int rows, const PrintOptions& options,
                             const std::string& what) {
    const int dpi = std::clamp(options.dpi, kMinDpi, kMaxDpi);
    // The layout works on the page truncated to whole dots; plan.pageWidth and pageHeight below
    // keep the exact fractional size.
    const auto pageWidth = static_cast<std::int64_t>(
        std::min(options.paper.widthMm / kMillimetresPerInch * dpi, kMaxDots));
    const auto pageHeight = static_cast<std::int64_t>(
        std::min(options.paper.heightMm / kMillimetresPerInch * dpi, kMaxDots));
    const Room room = PictureRoom(pageWidth, pageHeight, dpi);
    const std::int64_t largest = LargestFit(room, columns, rows);
    // The module is settled before the paper is checked, so a module under one dot is reported
    // even on paper too small for anything.
    Result<int> module =
        options.module ? AskedModule(*options.module, dpi) : DefaultModule(largest, dpi);
    if (!module)
        return std::move(module).fault();
    if (room.width < 1 || room.height < 1)
        return MakeFault(Failure::kPrintPaperTooSmall, {options.paper.name});
    const std::int64_t width = std::int64_t{columns} * *module;
    const std::int64_t height = std::int64_t{rows} * *module;
    if (width > room.width || height > room.height) {
        // No room even at one dot per module is a different fault from not fitting at the chosen
        // module, whose message offers the largest module that fits.
        if (largest < 1)
            return MakeFault(Failure::kPrintNeverFits,
                             {what, options.paper.name, std::to_string(dpi)});
        return MakeFault(Failure::kPrintDoesNotFit,
                         {what, options.paper.name, DescribeDots(*module, dpi),
                          DescribeDots(static_cast<int>(largest), dpi)});
    }
    const int gainDots = RoundedDots(options.dotGain, dpi);
    // The gain is taken off both sides of each black area, so twice the gain must stay below the
    // module: a 4-dot module allows at most 1 dot of gain.
    if (2 * std::int64_t{gainDots} >= *module)
        return MakeFault(Failure::kPrintDotGainTooLarge,
                         {DescribeDots(gainDots, dpi), DescribeDots(*module, dpi)});

    SheetPlan plan;
    plan.dpi = dpi;
    plan.paper = options.paper;
    plan.pageWidth = options.paper.widthMm / kMillimetresPerInch * dpi;
    plan.pageHeight = options.paper.heightMm / kMillimetresPerInch * dpi;
    plan.moduleDots = *module;
    plan.gainDots = gainDots;
    plan.columns = columns;
    plan.rows = rows;
    plan.marks = options.marks;
    const int margin = Dots(kMarginMm, dpi);
    const int zone = MarkZone(dpi);

    // Centred across the page, just below the label.
    plan.picture.x = static_cast<int>((pageWidth - width) / 2);
    plan.picture.y = margin + LabelBlock(dpi) + zone;
    const int radius = Dots(kMarkRadiusMm, dpi);
    // A mark's centre lies its radius plus the gap from the picture's edge, so the near side of
    // its circle stays one gap away.
    const int offset = Dots(kMarkGapMm, dpi) + radius;
    const int left = plan.picture.x - offset;
    const int right = plan.picture.x + static_cast<int>(width) + offset;
    const int top = plan.picture.y - offset;
    const int bottom = plan.picture.y + static_cast<int>(height) + offset;
    plan.markCentres = {{{left, top}, {right, top}, {left, bottom}, {right, bottom}}};
    plan.label = {margin, margin + Dots(kFontMm, dpi)};
    plan.footer = {margin, plan.picture.y + static_cast<int>(height) + zone + Dots(kLineMm, dpi)};
    return plan;
}

void AddScaleBar(Page& page, bool inches, DotPoint at) {
    const int dpi = page.dpi;
    const double lengthMm = inches ? 2 * kMillimetresPerInch : 50;
    const double stepMm = inches ? kMillimetresPerInch / 4 : 10;
    const int steps = inches ? 8 : 5;
    const int thickness = Dots(0.3, dpi);
    const int tick = Dots(2.5, dpi);
    const int length = MillimetresToDots(lengthMm, dpi);
    // The bar and every tick share their bottom edge at at.y plus one full tick, so the full ticks
    // reach up to at.y.
    const double baseline = at.y + tick;
    page.rules.push_back({double(at.x), baseline - thickness, double(length), double(thickness)});
    for (int i = 0; i <= steps; ++i) {
        // The end ticks stand inside the bar, so that it measures exactly its length.
        const int x = at.x + MillimetresToDots(i * stepMm, dpi);
        const double left = i == steps ? x - thickness : x;
        const double high = i == 0 || i == steps ? tick : tick / 2.0;
        page.rules.push_back({left, baseline - high, double(thickness), high});
    }
    const double size = Dots(kFontMm, dpi);
    page.texts.push_back(
        {double(at.x + length + Dots(kMarkGapMm, dpi)), baseline, size, inches ? "2 in" : "50 mm"});
    page.texts.push_back({double(at.x), baseline + Dots(kLineMm, dpi), size, kHundredPercentNote});
}

Page SharePage(const SheetPlan& plan, const CBmpImage& share, const ShareLabel& label) {
    Page page;
    page.dpi = plan.dpi;
    page.width = plan.pageWidth;
    page.height = plan.pageHeight;
    const double m = plan.moduleDots;
    const double gain = plan.gainDots;
    const std::vector<ModuleRect> rects = MergeBlackModules(share);
    page.modules.reserve(rects.size());
    // Gain is taken off each merged rectangle rather than each module, so neighbouring black
    // modules stay joined: a module of 12, a gain of 1 and a run 3 pixels wide give a rectangle 34
    // dots wide, starting one dot in.
    for (const ModuleRect& r : rects)
        page.modules.push_back({plan.picture.x + r.column * m + gain,
                                plan.picture.y + r.row * m + gain, r.width * m - 2 * gain,
                                r.height * m - 2 * gain});
    if (plan.marks) {
        // The cross arms reach a quarter radius beyond the circle; lines are 0.1 mm but at least
        // one dot.
        const double radius = Dots(kMarkRadiusMm, plan.dpi);
        for (const DotPoint& c : plan.markCentres)
            page.marks.push_back(
                {double(c.x), double(c.y), radius, radius * 1.25, double(Dots(0.1, plan.dpi))});
    }

    // An optional title, the share and set line, then the module detail; each line sits kLineMm
    // below the one before.
    std::vector<std::string> lines;
    if (!label.title.empty())
        lines.push_back(label.title);
    lines.push_back("Share " + std::to_string(label.number) + " of " + std::to_string(label.count) +
                    "    scheme " + label.scheme + "    set " + label.setId);
    std::string detail = "module " + DescribeDots(plan.moduleDots, plan.dpi);
    if (plan.gainDots > 0)
        detail += ", dot gain " + DescribeDots(plan.gainDots, plan.dpi) + " per side";
    if (!label.source.empty())
        detail += "    " + label.source;
    lines.push_back(detail);
    const double size = Dots(kFontMm, plan.dpi);
    for (std::size_t i = 0; i < lines.size(); ++i)
        page.texts.push_back({double(plan.label.x),
                              plan.label.y + static_cast<double>(i) * Dots(kLineMm, plan.dpi), size,
                              lines[i]});
    AddScaleBar(page, plan.paper.inches, plan.footer);
    return page;
}

} // namespace lumisplit::print
