/*
 * Works out the figures a lab reading shows. The first is the measured darkness of stacked layers
 * over the secret's black and white. The second is each group's contrast in the scheme, from the
 * basis's column counts. MeasureDarkness cuts every frame pixel into bands where each layer lies a
 * whole number of pixels off. It counts each band with CountWhole and weighs the result by the
 * band's area in hundredths of a pixel. GroupFiguresTable restricts every column code to each
 * group to get l, h and whether S0 and S1 look alike. ReadingLines turns one reading into text
 * lines.
 */
#include "shares/LabFigures.h"

#include "basis/Verify.h"
#include "imaging/PixelRows.h"

#include <algorithm>
#include <cstdio>

namespace lumisplit {

namespace {

// An empty whole gives 0, so a secret with no black, or no white, reads 0 % rather than dividing
// by zero.
double Share(double part, double whole) {
    return whole == 0 ? 0.0 : part / whole;
}

std::string Percent(double fraction) {
    char text[32];
    // For example 0.4567 becomes "45.7 %".
    std::snprintf(text, sizeof text, "%.1f %%", fraction * 100.0);
    return text;
}

// How many columns have each code (bit r = row r), indexed by code.
std::vector<std::int64_t> CodeCounts(const std::vector<PatternCount>& patterns, int n) {
    // One slot for each code from 0 to 2^n - 1; codes absent from patterns stay 0, and a repeated
    // code keeps its last count.
    std::vector<std::int64_t> counts(std::size_t{1} << n, 0);
    for (const PatternCount& pattern : patterns)
        counts[pattern.pattern] = static_cast<std::int64_t>(pattern.count);
    return counts;
}

} // namespace

double Darkness::OverBlack() const {
    return Share(blackOverBlack, blackArea);
}

double Darkness::OverWhite() const {
    return Share(blackOverWhite, whiteArea);
}

namespace {

// Black pixels of the stack over the secret's black, and in all, with every
// layer at whole pixels (its tenths are left out).
struct WholeCounts {
    std::uint64_t blackOverBlack = 0;
    std::uint64_t black = 0;
    std::uint64_t blackArea = 0;
};

// Only each layer's dx and dy are used. Frame pixels map onto the secret by scaling, so a 200-wide
// frame over a 100-wide secret reads secret column 3 at frame x 7.
WholeCounts CountWhole(const std::vector<PlacedLayer>& layers, int frameWidth, int frameHeight,
                       const CBmpImage& secret) {
    WholeCounts counts;
    const auto width = static_cast<std::size_t>(frameWidth);
    const auto secretWidth = static_cast<std::uint64_t>(secret.Width());
    const auto secretHeight = static_cast<std::uint64_t>(secret.Height());
    std::vector<std::size_t> secretColumn(width);
    for (std::size_t x = 0; x < width; ++x)
        secretColumn[x] = static_cast<std::size_t>(x * secretWidth / width);
    std::vector<std::uint8_t> stacked(width);
    std::vector<std::uint8_t> secretRow(static_cast<std::size_t>(secretWidth));
    // -1 forces the first load; later frame rows that scale to the same secret row reuse it.
    std::int64_t loadedRow = -1;
    for (int y = 0; y < frameHeight; ++y) {
        // With a frame 300 high over a secret 100 high, frame rows 0 to 2 all read secret row 0.
        const auto row = static_cast<std::int64_t>(static_cast<std::uint64_t>(y) * secretHeight /
                                                   static_cast<std::uint64_t>(frameHeight));
        if (row != loadedRow) {
            // The secret's picture row `row` is stored from the bottom.
            BlackFlags(secret.Row(secret.Height() - 1 - static_cast<int>(row)),
                       static_cast<unsigned>(secret.biBitCount), 0, secretRow.size(),
                       secretRow.data());
            loadedRow = row;
        }
        // The stacked flags are used as 0 or 1, both in the AND and in the sum.
        StackRowFlags(layers, y, 0, frameWidth, stacked.data());
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t overBlack = secretRow[secretColumn[x]];
            // blackArea counts frame pixels over the secret's black whatever the stack shows
            // there.
            counts.blackArea += overBlack;
            counts.blackOverBlack += overBlack & stacked[x];
            counts.black += stacked[x];
        }
    }
    return counts;
}

// The points where some layer's tenths along an axis begin: 0, each layer's
// tenths, kTenths. Between two of them every layer lies whole pixels off.
std::vector<int> Cuts(const std::vector<PlacedLayer>& layers, int PlacedLayer::*tenths) {
    // 0 and kTenths bound the cuts, and duplicates are dropped. With layers at tenths 3 and 7 the
    // cuts are 0, 3, 7, 10, which gives bands 3, 4 and 3 tenths wide.
    std::vector<int> cuts{0, kTenths};
    for (const PlacedLayer& layer : layers)
        cuts.push_back(layer.*tenths);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

} // namespace

Darkness MeasureDarkness(const std::vector<PlacedLayer>& layers, int frameWidth, int frameHeight,
                         const CBmpImage& secret) {
    Darkness darkness;
    // An empty frame or a secret without pixels leaves every figure at zero.
    if (frameWidth <= 0 || frameHeight <= 0 || !secret.HasPixels())
        return darkness;
    // A frame pixel is the square [x, x + 1) x [y, y + 1). Within the part of
    // it from tenth a to tenth b across, a layer lying t tenths on covers it
    // with its pixel one further left when a < t, else with the next: so each
    // band between cuts is a whole-pixel stack, weighed by its area.
    const std::vector<int> across = Cuts(layers, &PlacedLayer::tenthsX);
    const std::vector<int> down = Cuts(layers, &PlacedLayer::tenthsY);
    std::uint64_t blackOverBlack = 0; // in hundredths of a pixel
    std::uint64_t black = 0;
    std::uint64_t blackArea = 0;
    std::vector<PlacedLayer> whole(layers.size());
    for (std::size_t i = 0; i + 1 < across.size(); ++i)
        for (std::size_t j = 0; j + 1 < down.size(); ++j) {
            for (std::size_t l = 0; l < layers.size(); ++l) {
                const PlacedLayer& layer = layers[l];
                // A layer at tenthsX 3 uses dx + 1 in the band [0, 3) and dx in the bands from 3
                // on; the same holds down the other axis.
                whole[l] = {layer.image, layer.dx + (across[i] < layer.tenthsX ? 1 : 0),
                            layer.dy + (down[j] < layer.tenthsY ? 1 : 0), 0, 0};
            }
            // The band weights multiply the widths by the heights in tenths and together sum to
            // kTenths squared.
            const auto weight =
                static_cast<std::uint64_t>((across[i + 1] - across[i]) * (down[j + 1] - down[j]));
            // Every band recounts the whole frame, so the work grows with the number of cuts
            // across times the number down.
            const WholeCounts counts = CountWhole(whole, frameWidth, frameHeight, secret);
            blackOverBlack += weight * counts.blackOverBlack;
            black += weight * counts.black;
            blackArea += weight * counts.blackArea;
        }
    constexpr double kWhole = kTenths * kTenths;
    const std::uint64_t area = static_cast<std::uint64_t>(frameWidth) *
                               static_cast<std::uint64_t>(frameHeight) * kTenths * kTenths;
    darkness.blackArea = static_cast<double>(blackArea) / kWhole;
    darkness.blackOverBlack = static_cast<double>(blackOverBlack) / kWhole;
    // Whites are the rest of the frame's area, and black over white is the stack's black not over
    // the secret's black.
    darkness.whiteArea = static_cast<double>(area - blackArea) / kWhole;
    darkness.blackOverWhite = static_cast<double>(black - blackOverBlack) / kWhole;
    return darkness;
}

Fraction GroupFigures::Contrast() const {
    // For h = 3, l = 1 and m = 4 the contrast is 2/4; an m of 0 gives a default Fraction.
    return m == 0 ? Fraction{} : MakeFraction(blackInS1 - blackInS0, m);
}

std::vector<GroupFigures> GroupFiguresTable(const PatternCounts& counts,
                                            const std::vector<bool>& qualified) {
    const std::vector<std::int64_t> white = CodeCounts(counts.white, counts.n);
    const std::vector<std::int64_t> black = CodeCounts(counts.black, counts.n);
    // One group for each bitmask of the n rows, so there are 2^n groups, as many as codes.
    const auto groups = static_cast<std::uint32_t>(white.size());
    const auto m = static_cast<std::int64_t>(counts.m);
    std::vector<GroupFigures> table(groups);
    std::vector<std::int64_t> seenWhite(groups);
    std::vector<std::int64_t> seenBlack(groups);
    for (std::uint32_t group = 0; group < groups; ++group) {
        // What a group sees of a column is the column's code restricted to it.
        std::fill(seenWhite.begin(), seenWhite.end(), 0);
        std::fill(seenBlack.begin(), seenBlack.end(), 0);
        for (std::uint32_t code = 0; code < groups; ++code) {
            // code & group keeps only the group's rows. With n = 2 and group 01, codes 0 and 2
            // fold into 0: columns white in every row of the group.
            seenWhite[code & group] += white[code];
            seenBlack[code & group] += black[code];
        }
        GroupFigures& figures = table[group];
        // Groups beyond the end of qualified count as forbidden.
        figures.qualified = group < qualified.size() && qualified[group];
        figures.m = m;
        // l is m minus the columns whose stack is all white in the group, taking the counts of a
        // side to sum to m.
        figures.blackInS0 = m - seenWhite[0];
        figures.blackInS1 = m - seenBlack[0];
        // Alike only when the whole restricted distributions of S0 and S1 match, code by code.
        figures.identicalColumns = seenWhite == seenBlack;
    }
    return table;
}

std::vector<std::string> ReadingLines(const LabReading& reading) {
    std::vector<std::string> lines;
    // Group 0, the empty mask, means no share is chosen.
    if (reading.group == 0) {
        lines.emplace_back("No share chosen.");
        return lines;
    }
    const std::string group = GroupText(reading.group);
    if (reading.measured) {
        lines.push_back("Over the secret's black: " + Percent(reading.measured->OverBlack()) +
                        " black");
        lines.push_back("Over the secret's white: " + Percent(reading.measured->OverWhite()) +
                        " black");
    }
    // The scheme's line appears only with scheme figures. A qualified group gets its contrast, and
    // any other group gets whether its rows differ.
    if (reading.scheme && reading.scheme->qualified) {
        const GroupFigures& figures = *reading.scheme;
        lines.push_back("Qualified group " + group +
                        ": contrast (h - l)/m = " + FractionText(figures.Contrast()) +
                        " (h = " + std::to_string(figures.blackInS1) +
                        ", l = " + std::to_string(figures.blackInS0) +
                        ", m = " + std::to_string(figures.m) + ")");
    } else if (reading.scheme) {
        lines.push_back("Forbidden group " + group +
                        (reading.scheme->identicalColumns
                             ? ": shows nothing: identical distributions"
                             : ": its rows of S0 and S1 differ"));
    }
    if (!reading.measured && !reading.scheme)
        lines.emplace_back("Open the secret to measure the contrast.");
    // The measured difference follows the other lines and appears only when a measurement exists.
    if (reading.measured)
        lines.push_back("Measured difference: " + Percent(reading.measured->Difference()));
    return lines;
}

} // namespace lumisplit
