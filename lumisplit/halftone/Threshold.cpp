/*
 * Chooses and applies one cut from a picture's histogram. OtsuCutOf scans cuts 1 to 255 with
 * running sums of the lower class. OtsuCut and IsTwoTone both build the histogram and call it.
 * IsTwoTone then measures how many pixels lie within kToneTolerance of their class's mean.
 */
#include "halftone/Threshold.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace lumisplit {

namespace {

using Histogram = std::array<std::uint64_t, 256>;

Histogram HistogramOf(const GreyImage& picture) {
    Histogram counts{};
    for (const std::uint8_t level : picture.levels)
        ++counts[level];
    return counts;
}

int OtsuCutOf(const Histogram& counts) {
    double total = 0, sum = 0;
    for (int level = 0; level < 256; ++level) {
        total += static_cast<double>(counts[level]);
        sum += static_cast<double>(counts[level]) * level;
    }
    constexpr int kMiddle = 128;
    int best = kMiddle;
    double bestSpread = 0, below = 0, belowSum = 0;
    for (int cut = 1; cut < 256; ++cut) {
        below += static_cast<double>(counts[cut - 1]);
        belowSum += static_cast<double>(counts[cut - 1]) * (cut - 1);
        const double above = total - below;
        // A single-level picture leaves one class empty at every cut, so best stays kMiddle.
        if (below == 0 || above == 0)
            continue;
        const double difference = belowSum / below - (sum - belowSum) / above;
        // The product below x above x difference² is the between-class variance times the squared
        // total. The strict > keeps the lowest of equal cuts: a picture that is half 0 and half
        // 255 spreads equally at every cut, so cut 1 wins.
        const double spread = below * above * difference * difference;
        if (spread > bestSpread) {
            bestSpread = spread;
            best = cut;
        }
    }
    return best;
}

// How near its class's mean a level must lie to count as one of the two tones,
// and how much of the picture must: anti-aliased edges are a thin minority.
constexpr int kToneTolerance = 32;
constexpr double kTwoToneShare = 0.95;

} // namespace

int CutOfPercent(int percent) {
    constexpr int kWhite = 255, kWhole = 100;
    // This is ceiling division. 50 gives (12750 + 99) / 100 = 128, 1 gives 3 (levels 0 to 2 are
    // below 2.55), and 100 gives 255.
    return (percent * kWhite + kWhole - 1) / kWhole;
}

int OtsuCut(const GreyImage& picture) {
    return OtsuCutOf(HistogramOf(picture));
}

bool IsTwoTone(const GreyImage& picture) {
    const Histogram counts = HistogramOf(picture);
    const int cut = OtsuCutOf(counts);
    double classCount[2] = {0, 0}, classSum[2] = {0, 0};
    for (int level = 0; level < 256; ++level) {
        const int side = level < cut ? 0 : 1;
        classCount[side] += static_cast<double>(counts[level]);
        classSum[side] += static_cast<double>(counts[level]) * level;
    }
    double near = 0;
    for (int level = 0; level < 256; ++level) {
        const int side = level < cut ? 0 : 1;
        // A level on an empty side has a count of 0, so its mean of 0 / 0 adds nothing to near.
        const double mean = classSum[side] / classCount[side];
        if (std::abs(level - mean) <= kToneTolerance)
            near += static_cast<double>(counts[level]);
    }
    const double total = classCount[0] + classCount[1];
    // An empty picture counts as two-tone.
    return total == 0 || near >= kTwoToneShare * total;
}

void ThresholdInto(const GreyImage& picture, int cut, BwImage& out) {
    const std::size_t count = picture.levels.size();
    const std::uint8_t* in = picture.levels.data();
    std::uint8_t* black = out.black.data();
    for (std::size_t i = 0; i < count; ++i)
        black[i] = in[i] < cut;
}

} // namespace lumisplit
