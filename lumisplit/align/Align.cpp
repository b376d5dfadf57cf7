/*
 * Finds where a second share lies on a first and lays it there. FindAlignment weighs the memory
 * with AlignBytes before building anything, reduces both shares to module points and their
 * neighbour signals, and refuses shares that are too small or whose modules differ. One
 * CoarseSearch over the first share's signal is then run for each requested orientation of the
 * second. The strongest peak is refined point by point and turned back into a pixel offset, and
 * StackAligned ORs the oriented second share into the first at that offset.
 */
#include "align/Align.h"

#include "align/Correlation.h"
#include "align/Modules.h"
#include "align/Shows.h"
#include "align/Signal.h"
#include "base/Limits.h"

#include <algorithm>
#include <string>

namespace lumisplit::align {

namespace {

// Odd enumerators are the quarter and three-quarter turns, plain or flipped, which swap a grid's
// width and height.
bool Sideways(Orientation orientation) {
    return static_cast<int>(orientation) % 2 == 1;
}

// A share read for alignment: its pixels, module and the signal of its points.
struct Prepared {
    ModuleSize module;
    BitGrid points;
    BitGrid signal;
};

// Order matters: the module is found on the pixels, the points are read with that module, and the
// signal is built from the points.
Prepared Prepare(const BitGrid& pixels) {
    Prepared prepared;
    prepared.module = ModuleOf(pixels);
    prepared.points = Modules(pixels, prepared.module);
    prepared.signal = NeighbourSignal(prepared.points);
    return prepared;
}

// The minimum counts module points, not pixels, and both sides must reach it.
Outcome CheckPoints(const Prepared& share, const std::string& name) {
    if (share.points.Width() < kMinOverlapModules || share.points.Height() < kMinOverlapModules)
        return MakeFault(Failure::kAlignShareTooSmall, {name, std::to_string(share.points.Width()),
                                                        std::to_string(share.points.Height()),
                                                        std::to_string(kMinOverlapModules)});
    return {};
}

// The place among those within `reach` signal points of (x, y) where the
// signals agree most, counted on a sample of rows first.
struct Refined {
    int dx = 0, dy = 0;
    double agreement = 0;
};
Refined Refine(const BitGrid& a, const BitGrid& b, int x, int y, int reach) {
    const int minOverlap = kMinOverlapModules - 1; // signals are a point narrower
    // Rows are sampled so that each place costs about 256 rows whatever the height; for heights
    // 1000 and 600 the step is 600 / 256 = 2.
    const int rowStep = std::max(1, std::min(a.Height(), b.Height()) / 256);
    // Starting below any agreement makes the first place tried win unless a later one does
    // strictly better, so ties keep the earlier place.
    Refined best{x, y, -1};
    // The bounds stay within reach of the coarse place and also keep at least minOverlap signal
    // points of overlap each way.
    for (int dy = std::max(y - reach, minOverlap - b.Height());
         dy <= std::min(y + reach, a.Height() - minOverlap); ++dy)
        for (int dx = std::max(x - reach, minOverlap - b.Width());
             dx <= std::min(x + reach, a.Width() - minOverlap); ++dx) {
            const double part = AgreementAt(a, b, dx, dy, rowStep).Part();
            if (part > best.agreement)
                best = {dx, dy, part};
        }
    // The winner is measured again on every row, so the agreement reported is not the sampled
    // estimate.
    best.agreement = AgreementAt(a, b, best.dx, best.dy, 1).Part();
    return best;
}

} // namespace

std::uint64_t AlignBytes(std::uint64_t widthA, std::uint64_t heightA, std::uint64_t widthB,
                         std::uint64_t heightB, std::size_t orientations) {
    // Pictures are at most kMaxShareDimension a side; beyond the int range
    // they are far over any budget.
    constexpr std::uint64_t kWidest = 1u << 30;
    // Any side past 2^30 answers the largest value, which is always over budget, and keeps the int
    // casts below in range.
    if (std::max({widthA, heightA, widthB, heightB}) > kWidest)
        return ~std::uint64_t{0};
    const std::uint64_t sideB = std::max(widthB, heightB);
    // With more than one orientation the second share is counted as a square on its longer side,
    // so that it fits either way round.
    const bool turns = orientations > 1;
    const std::uint64_t wB = turns ? sideB : widthB;
    const std::uint64_t hB = turns ? sideB : heightB;
    // Pixels, points and signal of the first share; those of the second as it
    // is and turned, one orientation at a time.
    const std::uint64_t grids = 3 * GridBytes(widthA, heightA) + 6 * GridBytes(wB, hB);
    const int cell = CellSide(static_cast<int>(std::max({widthA, heightA, wB, hB})));
    return grids + CoarseSearch::Bytes(static_cast<int>(widthA), static_cast<int>(heightA),
                                       static_cast<int>(wB), static_cast<int>(hB), cell);
}

Result<Alignment> FindAlignment(const CBmpImage& a, const CBmpImage& b, const std::string& nameA,
                                const std::string& nameB, const AlignRequest& request,
                                const Progress& progress) {
    // The budget is checked before any grid is built, so an oversized pair is refused without
    // allocating.
    const std::uint64_t bytes =
        AlignBytes(static_cast<std::uint64_t>(a.Width()), static_cast<std::uint64_t>(a.Height()),
                   static_cast<std::uint64_t>(b.Width()), static_cast<std::uint64_t>(b.Height()),
                   request.orientations.size());
    if (bytes > kAlignBudgetBytes)
        return MakeFault(Failure::kAlignOverBudget, {std::to_string(WholeMiB(bytes)),
                                                     std::to_string(WholeMiB(kAlignBudgetBytes))});
    const std::uint64_t steps = request.orientations.size() + 2;
    const Prepared first = Prepare(GridOf(a));
    if (Outcome checked = CheckPoints(first, nameA); !checked)
        return std::move(checked).fault();
    const BitGrid pixelsB = GridOf(b);
    const Prepared second = Prepare(pixelsB);
    if (Outcome checked = CheckPoints(second, nameB); !checked)
        return std::move(checked).fault();
    if (first.module.side != second.module.side)
        return MakeFault(Failure::kAlignModulesDiffer, {nameA, std::to_string(first.module.side),
                                                        nameB, std::to_string(second.module.side)});
    if (!progress(1, steps))
        return MakeFault(Failure::kStopped);

    bool turns = false;
    for (const Orientation orientation : request.orientations)
        turns = turns || Sideways(orientation);
    // signal.Width() + 1 is the share's width in points, so sideB is its longer side and the box
    // holds the signal of any orientation.
    const int sideB = std::max(second.signal.Width() + 1, second.signal.Height());
    const int widthB = turns ? sideB : second.signal.Width();
    const int heightB = turns ? sideB : second.signal.Height();
    const int cell =
        CellSide(std::max({first.signal.Width(), first.signal.Height(), widthB, heightB}));
    // At least four cells, and enough to span kMinOverlapModules: with a cell of 8 that is max(4,
    // 2) = 4.
    const int minCells = std::max(4, (kMinOverlapModules + cell - 1) / cell);
    // Built once over the first share's signal and the box, then reused for every orientation.
    const CoarseSearch search(first.signal, cell, widthB, heightB, minCells);

    // The best place of each orientation; the best of all is the one kept.
    Alignment found;
    CoarsePeak kept;
    double others = -1e300; // the best of every other orientation
    bool any = false;
    for (std::size_t i = 0; i < request.orientations.size(); ++i) {
        const Orientation orientation = request.orientations[i];
        const CoarsePeak peak = orientation == Orientation::kAsIs
                                    ? search.Search(second.signal)
                                    : search.Search(Prepare(Oriented(pixelsB, orientation)).signal);
        // A new leader pushes the old one into others, so others ends as the best peak of every
        // orientation except the kept one.
        if (!any || peak.best > kept.best) {
            if (any)
                others = std::max(others, kept.best);
            kept = peak;
            found.orientation = orientation;
            any = true;
        } else {
            others = std::max(others, peak.best);
        }
        if (!progress(i + 2, steps))
            return MakeFault(Failure::kStopped);
    }

    // kAsIs reuses the second share's grids and keeps only its module here; any other orientation
    // is prepared again from the turned pixels.
    const Prepared placed = found.orientation == Orientation::kAsIs
                                ? Prepared{second.module, {}, {}}
                                : Prepare(Oriented(pixelsB, found.orientation));
    const BitGrid& signalB =
        found.orientation == Orientation::kAsIs ? second.signal : placed.signal;
    // The coarse peak is in cells; it is scaled to points and refined within one cell of it.
    const Refined refined =
        Refine(first.signal, signalB, kept.cellX * cell, kept.cellY * cell, cell);
    const int side = first.module.side;
    // Point offsets become pixels through the module side and both module origins: left 3,
    // refined.dx 10, side 4 and placed left 1 give dx = 3 + 40 - 1 = 42.
    found.dx = first.module.left + refined.dx * side - placed.module.left;
    found.dy = first.module.top + refined.dy * side - placed.module.top;
    found.moduleA = side;
    found.moduleB = second.module.side;
    found.score = kept.best;
    // With one orientation others stays at -1e300, so the margin is simply best minus nextBest.
    found.margin = kept.best - std::max(kept.nextBest, others);
    found.agreement = refined.agreement;
    found.spread = SpreadAboveChance(
        first.points, found.orientation == Orientation::kAsIs ? second.points : placed.points,
        refined.dx, refined.dy);
    found.found = found.margin >= kMarginFound && found.spread >= kSpreadShows;
    progress(steps, steps);
    return found;
}

Result<CBmpImage> StackAligned(const CBmpImage& a, const CBmpImage& b, const Alignment& at) {
    BitGrid stack = GridOf(a);
    const BitGrid laid = Oriented(GridOf(b), at.orientation);
    const std::size_t words = stack.WordsPerRow();
    const int tail = stack.Width() % 64;
    // Only rows where the laid share overlaps the first are touched; Bits64 gives 0 outside the
    // laid rows' columns, so the OR leaves those pixels as the first has them.
    for (int y = std::max(0, at.dy); y < std::min(stack.Height(), laid.Height() + at.dy); ++y) {
        std::uint64_t* row = stack.Row(y);
        for (std::size_t w = 0; w < words; ++w)
            row[w] |= laid.Bits64(y - at.dy, static_cast<int>(w * 64) - at.dx);
        // Bits64 can bring laid pixels past the first's width into the last word; clearing them
        // keeps the rule that bits past the width are 0.
        if (tail != 0)
            row[words - 1] &= (std::uint64_t{1} << tail) - 1;
    }
    return PictureOf(stack);
}

} // namespace lumisplit::align
