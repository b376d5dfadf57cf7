#pragma once
// The figures a user reads beside stacked shares: how much darker the stack
// is over the secret's black than over its white, measured on the pixels
// when the secret is known, and what the scheme promises the chosen group.

#include "basis/Fraction.h"
#include "basis/PatternCounts.h"
#include "imaging/BmpImage.h"
#include "shares/StackView.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumisplit {

// Black in a stack over the secret's black and over its white, in pixels
// (fractions of one where a layer lies tenths of a pixel off).
struct Darkness {
    double blackOverBlack = 0;
    double blackArea = 0; // pixels over the secret's black
    double blackOverWhite = 0;
    double whiteArea = 0;     // pixels over the secret's white
    double OverBlack() const; // 0 to 1; 0 for an empty area
    double OverWhite() const;
    double Difference() const { return OverBlack() - OverWhite(); }
};

// Measured over the frame from (0, 0) of frameWidth x frameHeight picture
// pixels, where the unshifted shares lie; a shifted share counts where it
// still covers the frame. A layer's tenths count exactly: the part of a
// frame pixel that each of its pixels covers. Frame pixel (x, y) stands over secret pixel
// (x * secretWidth / frameWidth, y * secretHeight / frameHeight), so shares
// expanded from the secret by whole blocks line up with it.
Darkness MeasureDarkness(const std::vector<PlacedLayer>& layers, int frameWidth, int frameHeight,
                         const CBmpImage& secret);

// What the basis pair gives one group of participants.
struct GroupFigures {
    bool qualified = false;
    std::int64_t m = 0;            // subpixels per pixel
    std::int64_t blackInS1 = 0;    // h: black subpixels the group sees over a black pixel
    std::int64_t blackInS0 = 0;    // l: ... over a white pixel
    bool identicalColumns = false; // the group sees S0 and S1 alike, up to column order
    Fraction Contrast() const;     // (h - l) / m
};

// Figures for every group by subset code (bit j = participant j + 1), 2^n of
// them, from the pair's column counts; qualified has 2^n entries.
std::vector<GroupFigures> GroupFiguresTable(const PatternCounts& counts,
                                            const std::vector<bool>& qualified);

struct LabReading {
    std::uint32_t group = 0;            // the chosen shares' subset code
    std::optional<Darkness> measured;   // when the secret is known
    std::optional<GroupFigures> scheme; // when the scheme is known
};

// The lines shown beside the stack, as the user reads them.
std::vector<std::string> ReadingLines(const LabReading& reading);

} // namespace lumisplit
