/*
 * Turns a photographed or scanned page into the share's 1-bit picture. It finds the four marks,
 * insists on all four standing upright, and maps a rectangle whose sides average the marks'
 * distances onto their centres. The marks' mean radius against the printed radius gives pixels per
 * millimetre, which bounds the module pitch. MeasureEdges sums grey jumps along both rectified
 * axes, and FitAxis turns each profile into a column or row grid. ModuleLevels and JudgeModules
 * then read every module on that grid. Each long step gets the same Progress and can end the read
 * with kStopped.
 */
#include "scan/ReadSheet.h"

#include "print/PageLayout.h"

#include <algorithm>
#include <cmath>

namespace lumisplit::scan {

namespace {

// Without a module asked for, any the print command could have made and a scan could show.
constexpr double kLeastModuleMm = 0.1;
constexpr double kLargestModuleMm = 5;
// Whole printer dots may take a module asked for this far off.
constexpr double kModuleSlack = 0.12;
// A module narrower than this many pixels cannot be told from its neighbours.
constexpr double kLeastPitch = 3;

// The empty string is reached only for a value outside the four enumerators.
const char* NameOf(Corner corner) {
    switch (corner) {
    case Corner::kTopLeft:
        return "top left";
    case Corner::kTopRight:
        return "top right";
    case Corner::kBottomLeft:
        return "bottom left";
    case Corner::kBottomRight:
        return "bottom right";
    }
    return "";
}

double Distance(PointF a, PointF b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The corner's mark must have been found; ReadSheet calls this only after Count() shows all four.
PointF CentreAt(const MarksFound& marks, Corner corner) {
    return marks.at[static_cast<std::size_t>(corner)]->centre;
}

// Whether the marks stand as a sheet's corners do: the top ones above the
// bottom ones, the left ones left of the right ones.
bool Upright(const MarksFound& marks) {
    const PointF tl = CentreAt(marks, Corner::kTopLeft), tr = CentreAt(marks, Corner::kTopRight);
    const PointF bl = CentreAt(marks, Corner::kBottomLeft);
    const PointF br = CentreAt(marks, Corner::kBottomRight);
    // A mirrored scan puts top left to the right of top right and fails here, as does one turned
    // upside down.
    return tl.x < tr.x && bl.x < br.x && tl.y < bl.y && tr.y < br.y;
}

struct Edges {
    std::vector<double> across; // between columns, summed down the picture
    std::vector<double> down;   // between rows, summed across the picture
};

// The rectified sheet's edges along both axes, within the picture's band
// (`margin` in from the marks on each side), one rectified row at a time.
Result<Edges> MeasureEdges(const GreyImage& page, const Homography& toPage, int width, int height,
                           double margin, const Progress& progress) {
    Edges edges;
    // One slot per gap between neighbouring columns or rows, never a negative size for a width or
    // height of 0.
    edges.across.assign(static_cast<std::size_t>(std::max(width - 1, 0)), 0);
    edges.down.assign(static_cast<std::size_t>(std::max(height - 1, 0)), 0);
    // left and right bound only the down sums, clamped so that right is never below left.
    const int left = std::clamp(static_cast<int>(margin), 0, width);
    const int right = std::clamp(static_cast<int>(width - margin), left, width);
    std::vector<double> row(static_cast<std::size_t>(width)), previous;
    for (int y = 0; y < height; ++y) {
        if (progress &&
            !progress(static_cast<std::uint64_t>(y), static_cast<std::uint64_t>(height)))
            return MakeFault(Failure::kStopped, {});
        for (int x = 0; x < width; ++x)
            row[x] = GreyAt(page, toPage.Map({double(x), double(y)}));
        // Across edges come only from rows at least margin from the top and bottom of the
        // rectified sheet.
        if (y >= margin && y <= height - margin)
            for (int x = 0; x + 1 < width; ++x)
                edges.across[x] += std::abs(row[x + 1] - row[x]);
        if (!previous.empty())
            for (int x = left; x < right; ++x)
                edges.down[y - 1] += std::abs(row[x] - previous[x]);
        previous = row;
    }
    return edges;
}

} // namespace

// {top left, top right, bottom right} gives "top left, top right and bottom right"; an empty list
// gives "".
std::string CornerNames(const std::vector<Corner>& corners) {
    std::string names;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (i > 0)
            names += i + 1 == corners.size() ? " and " : ", ";
        names += NameOf(corners[i]);
    }
    return names;
}

std::string MissingMarks(const std::vector<Corner>& corners) {
    const auto are = [&corners](Corner a, Corner b) {
        return corners.size() == 2 && corners[0] == a && corners[1] == b;
    };
    // The pairs match only in enum order, which is the order ReadSheet builds the list in; a
    // diagonal pair falls through to the general wording.
    if (are(Corner::kTopLeft, Corner::kTopRight))
        return "the top ones are missing";
    if (are(Corner::kBottomLeft, Corner::kBottomRight))
        return "the bottom ones are missing";
    if (are(Corner::kTopLeft, Corner::kBottomLeft))
        return "the left ones are missing";
    if (are(Corner::kTopRight, Corner::kBottomRight))
        return "the right ones are missing";
    // One missing gives "the one at bottom left is missing"; three give "the ones at top left, top
    // right and bottom right are missing".
    return (corners.size() == 1 ? "the one at " : "the ones at ") + CornerNames(corners) +
           (corners.size() == 1 ? " is missing" : " are missing");
}

Result<SheetRead> ReadSheet(const GreyImage& page, const SheetHints& hints, const std::string& what,
                            const Progress& progress) {
    Result<MarksFound> marks = FindMarks(page, progress);
    if (!marks)
        return std::move(marks).fault();
    if (marks->Count() == 0)
        return MakeFault(Failure::kScanNoMarks, {what});
    if (marks->Count() < kCorners) {
        std::vector<Corner> found, missing;
        // Both lists come out in enum order: top left, top right, bottom left, bottom right.
        for (int c = 0; c < kCorners; ++c)
            (marks->at[c] ? found : missing).push_back(static_cast<Corner>(c));
        return MakeFault(Failure::kScanMarksMissing,
                         {what, CornerNames(found), MissingMarks(missing)});
    }
    if (!Upright(*marks))
        return MakeFault(Failure::kScanMarksAskew, {what});
    const PointF tl = CentreAt(*marks, Corner::kTopLeft), tr = CentreAt(*marks, Corner::kTopRight);
    const PointF bl = CentreAt(*marks, Corner::kBottomLeft);
    const PointF br = CentreAt(*marks, Corner::kBottomRight);
    // The rectified sheet keeps about the page's own scale, so a pixel there is about one here.
    const double width = (Distance(tl, tr) + Distance(bl, br)) / 2;
    const double height = (Distance(tl, bl) + Distance(tr, br)) / 2;
    // The rectified corners (0, 0), (width, 0), (0, height) and (width, height) go to the four
    // mark centres; when FromPairs gives no homography the marks are reported askew.
    const std::optional<Homography> toPage = Homography::FromPairs(
        {{{0, 0}, {width, 0}, {0, height}, {width, height}}}, {{tl, tr, bl, br}});
    if (!toPage)
        return MakeFault(Failure::kScanMarksAskew, {what});

    double radius = 0;
    for (const auto& mark : marks->at)
        radius += mark->radius / kCorners;
    // A mean radius of 24 pixels against a printed radius of 4 mm would give 6 pixels per mm.
    const double perMm = radius / print::kMarkRadiusMm;
    const double offset = (print::kMarkRadiusMm + print::kMarkGapMm) * perMm;
    AxisHints across{width, offset, 0, 0, hints.columns};
    AxisHints down{height, offset, 0, 0, hints.rows};
    // At 6 pixels per mm, a 1 mm module asked for allows pitches of 5.28 to 6.72 pixels; with none
    // asked, 3 (the 0.6 of 0.1 mm is raised to kLeastPitch) to 30.
    for (AxisHints* axis : {&across, &down}) {
        axis->pitchLow = std::max(
            kLeastPitch,
            (hints.moduleMm ? *hints.moduleMm * (1 - kModuleSlack) : kLeastModuleMm) * perMm);
        axis->pitchHigh =
            (hints.moduleMm ? *hints.moduleMm * (1 + kModuleSlack) : kLargestModuleMm) * perMm;
    }
    // The added pixel keeps x = width itself, where the right marks stand, so columns run 0 to
    // ceil(width).
    const int rectifiedWidth = static_cast<int>(std::ceil(width)) + 1;
    const int rectifiedHeight = static_cast<int>(std::ceil(height)) + 1;
    const Result<Edges> edges =
        MeasureEdges(page, *toPage, rectifiedWidth, rectifiedHeight, offset * 0.8, progress);
    if (!edges)
        return edges.fault();
    const std::optional<AxisGrid> columns = FitAxis(edges->across, across);
    const std::optional<AxisGrid> rows = FitAxis(edges->down, down);
    if (!columns || !rows)
        return MakeFault(Failure::kScanNoGrid, {what});

    SheetRead read;
    read.grid = {*columns, *rows};
    const Result<std::vector<double>> levels = ModuleLevels(page, *toPage, read.grid, progress);
    if (!levels)
        return levels.fault();
    Result<CBmpImage> share = JudgeModules(*levels, columns->count, rows->count);
    if (!share)
        return std::move(share).fault();
    read.share = std::move(*share);
    read.marks = std::move(*marks);
    read.pixelsPerMm = perMm;
    // Pitches of 6 and 6.2 pixels at 6 pixels per mm measure about 1.017 mm.
    read.moduleMm = (columns->pitch + rows->pitch) / 2 / perMm;
    return read;
}

} // namespace lumisplit::scan
