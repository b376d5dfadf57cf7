#include "scan/GridFit.h"

#include <algorithm>
#include <cmath>

namespace lumisplit::scan {

namespace {

// The edge strength at `position`, between samples.
double EdgeAt(const std::vector<double>& edges, double position) {
    const double index = position - 0.5;
    if (index < 0 || index > static_cast<double>(edges.size()) - 1)
        return 0;
    const auto low = static_cast<std::size_t>(index);
    const double part = index - static_cast<double>(low);
    const double high = low + 1 < edges.size() ? edges[low + 1] : edges[low];
    return edges[low] * (1 - part) + high * part;
}

struct Candidate {
    AxisGrid grid;
    double score = -1;
};

// How much stronger the edges are where the grid puts module borders than
// where it puts module middles.
double Score(const std::vector<double>& edges, const AxisGrid& grid) {
    double borders = 0, middles = 0;
    for (int j = 0; j <= grid.count; ++j)
        borders += EdgeAt(edges, grid.start + j * grid.pitch);
    for (int j = 0; j < grid.count; ++j)
        middles += EdgeAt(edges, grid.start + (j + 0.5) * grid.pitch);
    return borders / (grid.count + 1) - middles / grid.count;
}

// The grid of `pitch` centred between the marks, or nothing when its count
// does not fit what is known.
std::optional<AxisGrid> GridOf(double pitch, const AxisHints& hints) {
    AxisGrid grid;
    grid.pitch = pitch;
    if (hints.count) {
        grid.count = *hints.count;
        grid.start = (hints.length - grid.count * pitch) / 2;
        // A count from the description still has to fit between the marks.
        if (std::abs(grid.start - hints.offset) > 0.15 * hints.offset + pitch)
            return std::nullopt;
    } else {
        grid.count = static_cast<int>(std::lround((hints.length - 2 * hints.offset) / pitch));
        grid.start = (hints.length - grid.count * pitch) / 2;
    }
    if (grid.count < 1)
        return std::nullopt;
    return grid;
}

std::vector<Candidate> Search(const std::vector<double>& edges, const AxisHints& hints, double low,
                              double high, double fineness) {
    std::vector<Candidate> tried;
    for (double pitch = low; pitch <= high; pitch *= 1 + fineness * pitch / hints.length)
        if (const std::optional<AxisGrid> grid = GridOf(pitch, hints))
            tried.push_back({*grid, Score(edges, *grid)});
    return tried;
}

const Candidate* Best(const std::vector<Candidate>& tried) {
    const Candidate* best = nullptr;
    for (const Candidate& c : tried)
        if (!best || c.score > best->score)
            best = &c;
    return best;
}

// A grid of every second or seventh module scores as well as the true one
// (its borders are borders, its middles too), one of half the module does
// not (half its borders are middles): the finest pitch that scores near the
// best is the module.
const Candidate* Finest(const std::vector<Candidate>& tried) {
    const Candidate* best = Best(tried);
    if (!best || best->score <= 0)
        return nullptr;
    const Candidate* finest = nullptr;
    for (const Candidate& c : tried) {
        if (finest && c.grid.pitch > 1.15 * finest->grid.pitch)
            break;
        if (c.score >= 0.7 * best->score && (!finest || c.score > finest->score))
            finest = &c;
    }
    return finest;
}

} // namespace

std::optional<AxisGrid> FitAxis(const std::vector<double>& edges, const AxisHints& hints) {
    if (hints.length <= 0 || hints.pitchLow <= 0 || hints.pitchHigh < hints.pitchLow)
        return std::nullopt;
    // A coarse pass over the whole range, then a fine one about the best.
    const std::vector<Candidate> coarse =
        Search(edges, hints, hints.pitchLow, hints.pitchHigh, 0.05);
    const Candidate* rough = Finest(coarse);
    if (!rough)
        return std::nullopt;
    const double step = 0.05 * rough->grid.pitch * rough->grid.pitch / hints.length;
    const std::vector<Candidate> fine =
        Search(edges, hints, rough->grid.pitch - 2 * step, rough->grid.pitch + 2 * step, 0.005);
    const Candidate* sharp = Best(fine);
    const Candidate best = sharp && sharp->score > rough->score ? *sharp : *rough;
    // Borders must stand out clearly from the picture's edges as a whole.
    double mean = 0;
    int count = 0;
    for (double x = best.grid.start; x < best.grid.start + best.grid.count * best.grid.pitch;
         x += 1, ++count)
        mean += EdgeAt(edges, x);
    mean /= std::max(count, 1);
    if (best.score < 0.25 * mean)
        return std::nullopt;
    return best.grid;
}

} // namespace lumisplit::scan
