#include "scan/MarkSearch.h"

#include "print/PageLayout.h"

#include <algorithm>
#include <cmath>

namespace lumisplit::scan {

namespace {

// The paper's level is judged over tiles of this many pixels a side.
constexpr int kTile = 32;
// Darker than this share of the paper around it counts as ink.
constexpr double kInkShare = 0.72;
// A patch with more pixels than this is far larger than any mark at any
// resolution we read (one at 2400 dpi has some 30 000); gathering stops there,
// which bounds the memory a page all ink would take.
constexpr std::size_t kMaxPatchPixels = std::size_t{1} << 18;

// The paper's level over each tile: a high percentile of the tile, then the
// brightest of its neighbours, so that a tile all ink still finds its paper.
struct PaperLevels {
    int columns = 0;
    int rows = 0;
    std::vector<double> level;

    double At(int x, int y) const {
        return level[static_cast<std::size_t>(y / kTile) * columns + x / kTile];
    }
};

PaperLevels MeasurePaper(const GreyImage& page) {
    PaperLevels paper;
    paper.columns = (page.width + kTile - 1) / kTile;
    paper.rows = (page.height + kTile - 1) / kTile;
    std::vector<double> own(static_cast<std::size_t>(paper.columns) * paper.rows, 0);
    for (int ty = 0; ty < paper.rows; ++ty)
        for (int tx = 0; tx < paper.columns; ++tx) {
            std::array<int, 256> histogram{};
            int count = 0;
            for (int y = ty * kTile; y < std::min(page.height, (ty + 1) * kTile); ++y)
                for (int x = tx * kTile; x < std::min(page.width, (tx + 1) * kTile); ++x, ++count)
                    ++histogram[page.Row(y)[x]];
            int above = 0, level = 255;
            while (level > 0 && (above += histogram[level]) < count / 10)
                --level;
            own[static_cast<std::size_t>(ty) * paper.columns + tx] = level;
        }
    paper.level.resize(own.size());
    for (int ty = 0; ty < paper.rows; ++ty)
        for (int tx = 0; tx < paper.columns; ++tx) {
            double best = 0;
            for (int y = std::max(0, ty - 1); y <= std::min(paper.rows - 1, ty + 1); ++y)
                for (int x = std::max(0, tx - 1); x <= std::min(paper.columns - 1, tx + 1); ++x)
                    best = std::max(best, own[static_cast<std::size_t>(y) * paper.columns + x]);
            paper.level[static_cast<std::size_t>(ty) * paper.columns + tx] = best;
        }
    return paper;
}

// Gathers the patch of dark pixels connected (8 ways) to `start`, marking
// them visited (2 in the mask); nothing once it grows past kMaxPatchPixels
// (what it left unvisited is gathered later, as patches of its own).
DarkPatch GatherPatch(DarkMask& mask, const GreyImage& page, const PaperLevels& paper, int start,
                      std::vector<int>& stack) {
    DarkPatch patch;
    const int width = page.width;
    patch.left = patch.right = start % width;
    patch.top = patch.bottom = start / width;
    stack.assign(1, start);
    mask.dark[start] = 2;
    while (!stack.empty()) {
        if (patch.pixels.size() >= kMaxPatchPixels) {
            stack.clear();
            return {};
        }
        const int at = stack.back();
        stack.pop_back();
        const int x = at % width, y = at / width;
        patch.left = std::min(patch.left, x);
        patch.right = std::max(patch.right, x);
        patch.top = std::min(patch.top, y);
        patch.bottom = std::max(patch.bottom, y);
        patch.pixels.push_back({double(x), double(y)});
        patch.weights.push_back(std::max(1.0, paper.At(x, y) - page.Row(y)[x]));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= page.height)
                    continue;
                const int next = ny * width + nx;
                if (mask.dark[next] == 1) {
                    mask.dark[next] = 2;
                    stack.push_back(next);
                }
            }
    }
    return patch;
}

// The share of ink in the square of half-side `half` about `centre`.
double InkShare(const DarkMask& mask, PointF centre, double half) {
    int dark = 0, count = 0;
    const int step = std::max(1, static_cast<int>(half / 8));
    for (int y = static_cast<int>(centre.y - half); y <= static_cast<int>(centre.y + half);
         y += step)
        for (int x = static_cast<int>(centre.x - half); x <= static_cast<int>(centre.x + half);
             x += step, ++count)
            dark += mask.At(x, y) ? 1 : 0;
    return count > 0 ? double(dark) / count : 0;
}

// Which corner a mark stands at: the printed share lies diagonally inwards
// from it, just past the gap, and only there is the ink that dense.
std::optional<Corner> CornerOf(const MarkFound& mark, const DarkMask& mask) {
    const double perMm = mark.radius / print::kMarkRadiusMm;
    const double reach = (print::kMarkRadiusMm + print::kMarkGapMm + 1.5) * perMm;
    double best = 0.1;
    std::optional<Corner> corner;
    for (const Corner c :
         {Corner::kTopLeft, Corner::kTopRight, Corner::kBottomLeft, Corner::kBottomRight}) {
        // The share lies right of a left mark and below a top one.
        const double sx = c == Corner::kTopLeft || c == Corner::kBottomLeft ? 1 : -1;
        const double sy = c == Corner::kTopLeft || c == Corner::kTopRight ? 1 : -1;
        const double share =
            InkShare(mask, {mark.centre.x + sx * reach, mark.centre.y + sy * reach}, perMm);
        if (share > best) {
            best = share;
            corner = c;
        }
    }
    return corner;
}

} // namespace

int MarksFound::Count() const {
    return static_cast<int>(
        std::count_if(at.begin(), at.end(), [](const auto& m) { return m.has_value(); }));
}

Result<MarksFound> FindMarks(const GreyImage& page, const Progress& progress) {
    MarksFound found;
    if (page.width < 1 || page.height < 1)
        return found;
    const PaperLevels paper = MeasurePaper(page);
    DarkMask mask;
    mask.width = page.width;
    mask.height = page.height;
    mask.dark.resize(static_cast<std::size_t>(page.width) * page.height);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            mask.dark[static_cast<std::size_t>(y) * page.width + x] =
                page.Row(y)[x] < kInkShare * paper.At(x, y) ? 1 : 0;
    std::vector<int> stack;
    std::array<double, kCorners> quality{};
    for (int y = 0; y < page.height; ++y) {
        if (progress &&
            !progress(static_cast<std::uint64_t>(y), static_cast<std::uint64_t>(page.height)))
            return MakeFault(Failure::kStopped, {});
        for (int x = 0; x < page.width; ++x) {
            const int at = y * page.width + x;
            if (mask.dark[at] != 1)
                continue;
            const DarkPatch patch = GatherPatch(mask, page, paper, at, stack);
            if (patch.pixels.empty())
                continue;
            const std::optional<MarkFound> mark = RecogniseMark(patch, mask);
            if (!mark)
                continue;
            const std::optional<Corner> corner = CornerOf(*mark, mask);
            if (!corner)
                continue;
            // Of two marks at one corner, the larger: a stray small ring is no sheet's mark.
            const auto c = static_cast<std::size_t>(*corner);
            if (mark->radius > quality[c]) {
                quality[c] = mark->radius;
                found.at[c] = mark;
            }
        }
    }
    return found;
}

} // namespace lumisplit::scan
