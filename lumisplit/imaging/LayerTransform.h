#pragma once
// A layer flipped, turned or shifted before it is laid on the others: how the
// second secret of a pair of shares is revealed. Positions are (x, y) with y
// from the top of the picture, as a person sees it (CBmpImage's row 0 is the
// bottom). Turns are clockwise. A shift moves the layer DX to the right and DY
// down; what leaves the picture is lost and what it uncovers is clear (white).

#include "base/Failure.h"
#include "imaging/BmpImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumisplit {

enum class TransformKind { kNone, kFlipH, kFlipV, kTurn90, kTurn180, kTurn270, kShift };

struct LayerTransform {
    TransformKind kind = TransformKind::kNone;
    std::int64_t dx = 0, dy = 0; // kShift only

    bool operator==(const LayerTransform&) const = default;
};

struct PixelAt {
    std::int64_t x = 0, y = 0;
    bool operator==(const PixelAt&) const = default;
};

struct LayerSize {
    std::int64_t width = 0, height = 0;
};

// The size of a width x height layer once transformed (a quarter turn swaps the sides).
LayerSize TransformedSize(const LayerTransform& transform, LayerSize size);

// Where pixel p of a layer of `size` lands once transformed; nothing when a
// shift takes it out of the picture.
std::optional<PixelAt> TransformedPixel(const LayerTransform& transform, LayerSize size, PixelAt p);

// The layer transformed, as a 1-bit picture of TransformedSize(); kImageNoMemory
// when it cannot be made.
Result<CBmpImage> Transformed(const CBmpImage& layer, const LayerTransform& transform);

// "flip-h", "flip-v", "turn-90", "turn-180", "turn-270", "shift:DX,DY"; empty for none.
std::string TransformToken(const LayerTransform& transform);
// The transform a token names (as TransformToken writes it); nothing when it names none.
std::optional<LayerTransform> TransformFromToken(std::string_view token);

} // namespace lumisplit
