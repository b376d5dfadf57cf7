/*
 * Reads each module's grey level off the page and then judges it black or white. ModuleLevels must
 * run first: it maps nine points in the middle of each module through the homography into the page
 * and averages their bilinear greys, storing one level per module row by row. JudgeModules takes
 * those levels with the same column and row counts. It thresholds each module against the 15 by 15
 * modules around it when they hold both black and white. Otherwise it falls back to one Otsu
 * threshold for the whole page.
 */
#include "scan/ModuleSampling.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lumisplit::scan {

namespace {

// Samples a module's central half on a grid this many points a side.
constexpr int kSamplesPerSide = 3;
// Modules on each side of one that its threshold is judged from.
constexpr int kNeighbourhood = 7;

// Otsu's threshold over levels 0..255: the one that best splits them in two.
double OtsuThreshold(const std::vector<double>& levels) {
    // Levels are truncated toward zero and clamped, so 37.9 counts in bin 37 and anything above
    // 255 in bin 255.
    std::array<double, 256> histogram{};
    for (const double level : levels)
        histogram[std::clamp(static_cast<int>(level), 0, 255)] += 1;
    const double total = static_cast<double>(levels.size());
    double sumAll = 0;
    for (int i = 0; i < 256; ++i)
        sumAll += i * histogram[i];
    // While every level sits in one bin, or there are none, no split has both sides filled and the
    // threshold stays 128.
    double below = 0, sumBelow = 0, best = -1, threshold = 128;
    for (int i = 0; i < 256; ++i) {
        below += histogram[i];
        sumBelow += i * histogram[i];
        const double above = total - below;
        if (below == 0 || above == 0)
            continue;
        const double meanBelow = sumBelow / below;
        const double meanAbove = (sumAll - sumBelow) / above;
        // This is the between-class variance times the squared total; the constant factor does not
        // change which bin wins, and i + 0.5 puts bin i itself on the dark side.
        const double between = below * above * (meanBelow - meanAbove) * (meanBelow - meanAbove);
        if (between > best) {
            best = between;
            threshold = i + 0.5;
        }
    }
    return threshold;
}

struct Split {
    double dark = 0;
    double light = 0;
};

// The means of the levels below and above `threshold`, refined twice.
Split TwoMeans(const std::vector<double>& levels, double threshold) {
    Split split{threshold, threshold};
    for (int pass = 0; pass < 3; ++pass) {
        double sumDark = 0, sumLight = 0;
        int dark = 0, light = 0;
        for (const double level : levels)
            (level < threshold ? (sumDark += level, ++dark) : (sumLight += level, ++light));
        // With one side empty (all levels equal, or the threshold beyond them) both means are the
        // threshold, so callers see a spread of zero.
        if (dark == 0 || light == 0)
            return {threshold, threshold};
        split = {sumDark / dark, sumLight / light};
        threshold = (split.dark + split.light) / 2;
    }
    return split;
}

} // namespace

double GreyAt(const GreyImage& page, PointF p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return 255; // beyond the horizon of a wild perspective: paper
    const double x = std::clamp(p.x, 0.0, page.width - 1.0);
    const double y = std::clamp(p.y, 0.0, page.height - 1.0);
    const int x0 = std::min(static_cast<int>(x), page.width - 1);
    const int y0 = std::min(static_cast<int>(y), page.height - 1);
    const int x1 = std::min(x0 + 1, page.width - 1);
    const int y1 = std::min(y0 + 1, page.height - 1);
    // For x = 3.25, x0 is 3, x1 is 4 and fx is 0.25, giving 0.75 of pixel 3 and 0.25 of pixel 4;
    // on the last column x0 equals x1 and fx is 0.
    const double fx = x - x0, fy = y - y0;
    const double top = page.Row(y0)[x0] * (1 - fx) + page.Row(y0)[x1] * fx;
    const double bottom = page.Row(y1)[x0] * (1 - fx) + page.Row(y1)[x1] * fx;
    return top * (1 - fy) + bottom * fy;
}

Result<std::vector<double>> ModuleLevels(const GreyImage& page, const Homography& toPage,
                                         const ModuleGrid& grid, const Progress& progress) {
    std::vector<double> levels;
    levels.reserve(static_cast<std::size_t>(grid.columns.count) * grid.rows.count);
    for (int row = 0; row < grid.rows.count; ++row) {
        // Progress is asked before each row with the rows done and the total; a false answer drops
        // the levels gathered and ends with kStopped.
        if (progress &&
            !progress(static_cast<std::uint64_t>(row), static_cast<std::uint64_t>(grid.rows.count)))
            return MakeFault(Failure::kStopped, {});
        for (int column = 0; column < grid.columns.count; ++column) {
            double sum = 0;
            for (int sy = 0; sy < kSamplesPerSide; ++sy)
                for (int sx = 0; sx < kSamplesPerSide; ++sx) {
                    // Points spread over the middle half of the module, away from its blurred
                    // borders.
                    const double u = column + 0.25 + 0.5 * (sx + 0.5) / kSamplesPerSide;
                    // For sx or sy of 0, 1 and 2 the offsets are 1/3, 1/2 and 2/3 of the module,
                    // so no sample falls in the outer quarter on either side.
                    const double v = row + 0.25 + 0.5 * (sy + 0.5) / kSamplesPerSide;
                    sum += GreyAt(page, toPage.Map({grid.columns.start + u * grid.columns.pitch,
                                                    grid.rows.start + v * grid.rows.pitch}));
                }
            // Pushed in row-major order, so module (row, column) is at row * columns + column, the
            // index JudgeModules reads.
            levels.push_back(sum / (kSamplesPerSide * kSamplesPerSide));
        }
    }
    return levels;
}

Result<CBmpImage> JudgeModules(const std::vector<double>& levels, int columns, int rows) {
    Result<CBmpImage> image = CBmpImage::Blank(rows, columns);
    if (!image)
        return image;
    // levels must hold columns x rows entries in that order, or the window below reads past it.
    const double global = OtsuThreshold(levels);
    const Split whole = TwoMeans(levels, global);
    std::vector<double> near;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            near.clear();
            // The window is clipped at the picture's edges, so a corner module is judged from 8 x
            // 8 modules and an inner one from 15 x 15.
            for (int y = std::max(0, row - kNeighbourhood);
                 y <= std::min(rows - 1, row + kNeighbourhood); ++y)
                for (int x = std::max(0, column - kNeighbourhood);
                     x <= std::min(columns - 1, column + kNeighbourhood); ++x)
                    near.push_back(levels[static_cast<std::size_t>(y) * columns + x]);
            // Where the neighbourhood holds both black and white, its own
            // middle; where it is nearly all one, the page's.
            double mean = 0;
            for (const double level : near)
                mean += level;
            const Split local = TwoMeans(near, mean / static_cast<double>(near.size()));
            // If the page splits at 40 and 220, a window splitting at 60 and 200 has a spread of
            // 140, above half of 180, so its threshold is 130; a window all of white has a spread
            // near 0 and takes the global one.
            const bool mixed = local.light - local.dark > 0.5 * (whole.light - whole.dark);
            const double threshold = mixed ? (local.dark + local.light) / 2 : global;
            // Darker than the threshold writes 1, black.
            const double level = levels[static_cast<std::size_t>(row) * columns + column];
            // Stored rows run bottom up.
            image->SetPixelBW(rows - 1 - row, column, level < threshold ? 1 : 0);
        }
    return image;
}

} // namespace lumisplit::scan
