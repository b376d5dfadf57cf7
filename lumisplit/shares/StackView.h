#pragma once
// Shares laid on each other as transparencies are: each one shifted by its
// own offset, a point black wherever any shifted share is black there, white
// where only white shares cover it. Pictures are addressed top row first (y
// grows downwards), as they are seen, not as BMP files store them.

#include "imaging/BmpImage.h"
#include "shares/Reveal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumisplit {

// Shares laid by hand lie a fraction of a pixel off too: shifts are also
// given in tenths of a pixel.
inline constexpr int kTenths = 10;

struct PlacedLayer {
    const CBmpImage* image = nullptr;
    int dx = 0;      // whole picture pixels to the right
    int dy = 0;      // whole picture pixels down
    int tenthsX = 0; // and 0 to 9 tenths of a pixel further right
    int tenthsY = 0; // ... further down
};

// A layer shifted by the given tenths of a pixel (any sign).
PlacedLayer PlacedInTenths(const CBmpImage* image, int tenthsRight, int tenthsDown);

// The layers where the stack command lays them: their bottom-left corners
// (where BMP files begin) on the first layer's, no other shift.
std::vector<PlacedLayer> AlignedAsStacked(const std::vector<const CBmpImage*>& images);

// Printed shares as a printer that spreads its ink leaves them: every black
// pixel grown by tenthsPerSide tenths of a pixel on each side (0 to
// kMaxInkSpread). The grown black of a layer is the union of four copies of
// it shifted diagonally by that much, which covers every point between them
// as long as the copies still overlap; so a stack of the copies is the stack
// as printed, drawn and measured like any other.
inline constexpr int kMaxInkSpread = kTenths / 2;
std::vector<PlacedLayer> WithInkSpread(const std::vector<PlacedLayer>& layers, int tenthsPerSide);

// The functions below up to RenderStackView work in whole pixels, each
// point sampled at its centre: a layer's tenths move it a whole pixel from
// six tenths on.

// The smallest rectangle that holds every shifted layer, in picture pixels.
struct StackBounds {
    int left = 0;
    int top = 0;
    int right = 0; // one past the last column
    int bottom = 0;
};
StackBounds BoundsOf(const std::vector<PlacedLayer>& layers);

// Whether (x, y) is covered by at least one layer.
bool Covered(const std::vector<PlacedLayer>& layers, int x, int y);

// black[i] = 1 when (x0 + i, y) is black in the stack, else 0, for i below
// count. Points that no layer covers are white.
void StackRowFlags(const std::vector<PlacedLayer>& layers, int y, int x0, int count,
                   std::uint8_t* black);

// Black in the stack over the secret's black and white areas is measured by
// MeasureDarkness (LabFigures.h), which weighs the tenths exactly.

// Where a view looks: the picture point at its top-left corner and how many
// screen pixels one picture pixel takes.
struct ViewWindow {
    double left = 0;
    double top = 0;
    double scale = 1; // > 0
    int width = 0;    // screen pixels
    int height = 0;
};

// Grey levels of what a view of the stack shows.
inline constexpr std::uint8_t kStackBlack = 0;
inline constexpr std::uint8_t kStackWhite = 255;

// Fills the view's screen pixels (one byte each, rows `stride` bytes apart)
// from the stack: each screen pixel shows the picture pixel under its centre,
// kStackBlack or kStackWhite, or `uncovered` (not kStackBlack) where no
// layer lies. Only the
// screen's pixels are visited, so the time depends on the view's size, not
// the pictures'. kXor shows black where an odd number of layers is black;
// kClean shows as kOr (its blocks are judged on a whole stack, StackJob).
void RenderStackView(const std::vector<PlacedLayer>& layers, const ViewWindow& view,
                     std::uint8_t uncovered, std::uint8_t* out, std::size_t stride,
                     Reveal reveal = Reveal::kOr);

} // namespace lumisplit
