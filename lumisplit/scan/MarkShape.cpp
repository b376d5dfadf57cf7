#include "scan/MarkShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumisplit::scan {

namespace {

// The printed arm reaches 1.25 radii from the centre (print/PageLayout).
constexpr double kArmPerRadius = 1.25;

struct Ring {
    double darkShare = 0; // of the samples around it
    int runs = 0;         // separate dark arcs
    bool even = true;     // the arcs stand about a quarter turn apart
};

// Samples the circle of `radius` about `centre` at about one pixel apart;
// each sample is dark when the mask is dark within `slack` pixels along the radius.
Ring SampleRing(const DarkMask& mask, PointF centre, double radius, double slack) {
    const int count = std::max(64, static_cast<int>(std::ceil(2 * std::numbers::pi * radius)));
    std::vector<bool> dark(count);
    int darkCount = 0;
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * i / count;
        const double c = std::cos(angle), s = std::sin(angle);
        bool hit = false;
        for (double d = radius - slack; d <= radius + slack + 1e-9 && !hit; d += 0.5)
            hit = mask.At(static_cast<int>(std::lround(centre.x + d * c)),
                          static_cast<int>(std::lround(centre.y + d * s)));
        dark[i] = hit;
        darkCount += hit ? 1 : 0;
    }
    Ring ring;
    ring.darkShare = double(darkCount) / count;
    // Arcs around the circle, counted from a light sample so none is split in two.
    const auto start = std::find(dark.begin(), dark.end(), false);
    if (start == dark.end())
        return ring;
    const int first = static_cast<int>(start - dark.begin());
    std::vector<double> middles;
    int runStart = -1;
    for (int step = 1; step <= count; ++step) {
        const int i = (first + step) % count;
        if (dark[i] && runStart < 0)
            runStart = step;
        if (!dark[i] && runStart >= 0) {
            middles.push_back((runStart + step - 1) / 2.0);
            runStart = -1;
        }
    }
    ring.runs = static_cast<int>(middles.size());
    for (std::size_t i = 0; i + 1 < middles.size(); ++i) {
        const double turn = (middles[i + 1] - middles[i]) / count;
        ring.even = ring.even && turn > 0.17 && turn < 0.33;
    }
    return ring;
}

// The circle's radius: where the patch's pixels crowd at one distance from the centre.
double CircleRadius(const DarkPatch& patch, PointF centre, double arm) {
    const int bins = static_cast<int>(std::ceil(arm)) + 2;
    std::vector<double> counts(bins, 0);
    for (std::size_t i = 0; i < patch.pixels.size(); ++i) {
        const double d = std::hypot(patch.pixels[i].x - centre.x, patch.pixels[i].y - centre.y);
        const int bin = static_cast<int>(d);
        if (bin < bins)
            counts[bin] += patch.weights[i];
    }
    int peak = bins / 2;
    for (int b = bins / 2; b < bins; ++b)
        if (counts[b] > counts[peak])
            peak = b;
    // The weighted mean distance of the pixels near the peak.
    double sum = 0, weight = 0;
    for (std::size_t i = 0; i < patch.pixels.size(); ++i) {
        const double d = std::hypot(patch.pixels[i].x - centre.x, patch.pixels[i].y - centre.y);
        if (std::abs(d - (peak + 0.5)) <= 2.5) {
            sum += d * patch.weights[i];
            weight += patch.weights[i];
        }
    }
    return weight > 0 ? sum / weight : peak + 0.5;
}

} // namespace

std::optional<MarkFound> RecogniseMark(const DarkPatch& patch, const DarkMask& mask) {
    const int width = patch.right - patch.left + 1;
    const int height = patch.bottom - patch.top + 1;
    if (std::min(width, height) < 12 || std::max(width, height) > 1.35 * std::min(width, height))
        return std::nullopt;
    const double fill = double(patch.pixels.size()) / (double(width) * height);
    if (fill > 0.4)
        return std::nullopt;
    // A circle with a cross is symmetric about its centre: the centroid of its ink.
    double sx = 0, sy = 0, sw = 0;
    for (std::size_t i = 0; i < patch.pixels.size(); ++i) {
        sx += patch.pixels[i].x * patch.weights[i];
        sy += patch.pixels[i].y * patch.weights[i];
        sw += patch.weights[i];
    }
    if (sw <= 0)
        return std::nullopt;
    const PointF centre{sx / sw, sy / sw};
    const double arm = std::max(width, height) / 2.0;
    const double radius = CircleRadius(patch, centre, arm);
    if (radius < arm / kArmPerRadius * 0.85 || radius > arm / kArmPerRadius * 1.15)
        return std::nullopt;
    const double slack = std::max(1.0, 0.05 * radius);
    // The circle itself: dark nearly all round.
    if (SampleRing(mask, centre, radius, slack).darkShare < 0.8)
        return std::nullopt;
    // Inside and just outside the circle only the cross's four arms are dark.
    for (const double at : {0.55, 1.0 + (kArmPerRadius - 1) / 2}) {
        const Ring ring = SampleRing(mask, centre, at * radius, 0);
        if (ring.runs != 4 || !ring.even || ring.darkShare > 0.35)
            return std::nullopt;
    }
    return MarkFound{centre, radius};
}

} // namespace lumisplit::scan
