#include "shares/StackView.h"

#include "imaging/PixelRows.h"

#include <algorithm>
#include <cmath>

namespace lumisplit {

namespace {

// The stored row of a layer that holds picture row y of the stack, or null
// when the layer does not reach that row.
const std::uint8_t* StoredRow(const PlacedLayer& layer, int y) {
    const int row = y - layer.dy;
    if (row < 0 || row >= layer.image->Height())
        return nullptr;
    return layer.image->Row(layer.image->Height() - 1 - row);
}

bool HasPixels(const PlacedLayer& layer) {
    return layer.image != nullptr && layer.image->HasPixels();
}

// The picture column under screen column sx (and likewise for rows).
int PictureIndex(double origin, double scale, int screen) {
    return static_cast<int>(std::floor(origin + (screen + 0.5) / scale));
}

// Per screen column, where one layer's pixel lies in its stored rows: the
// byte and bit of a 1-bit row, or the column for other depths; -1 outside.
struct ColumnMap {
    std::vector<int> column;
    std::vector<std::uint8_t> mask;
};

ColumnMap MapColumns(const PlacedLayer& layer, const ViewWindow& view) {
    ColumnMap map;
    map.column.resize(static_cast<std::size_t>(view.width));
    map.mask.resize(static_cast<std::size_t>(view.width));
    const int width = layer.image->Width();
    const bool packed = layer.image->biBitCount == 1;
    for (int sx = 0; sx < view.width; ++sx) {
        const int x = PictureIndex(view.left, view.scale, sx) - layer.dx;
        const auto i = static_cast<std::size_t>(sx);
        if (x < 0 || x >= width) {
            map.column[i] = -1;
            continue;
        }
        map.column[i] = packed ? x >> 3 : x;
        map.mask[i] = static_cast<std::uint8_t>(0x80u >> (x & 7));
    }
    return map;
}

} // namespace

std::vector<PlacedLayer> AlignedAsStacked(const std::vector<const CBmpImage*>& images) {
    std::vector<PlacedLayer> placed;
    for (const CBmpImage* image : images) {
        const int bottom = placed.empty() ? image->Height() : placed.front().image->Height();
        placed.push_back({image, 0, bottom - image->Height()});
    }
    return placed;
}

StackBounds BoundsOf(const std::vector<PlacedLayer>& layers) {
    StackBounds bounds;
    bool first = true;
    for (const PlacedLayer& layer : layers) {
        if (!HasPixels(layer))
            continue;
        const StackBounds own{layer.dx, layer.dy, layer.dx + layer.image->Width(),
                              layer.dy + layer.image->Height()};
        if (first) {
            bounds = own;
            first = false;
            continue;
        }
        bounds.left = std::min(bounds.left, own.left);
        bounds.top = std::min(bounds.top, own.top);
        bounds.right = std::max(bounds.right, own.right);
        bounds.bottom = std::max(bounds.bottom, own.bottom);
    }
    return bounds;
}

bool Covered(const std::vector<PlacedLayer>& layers, int x, int y) {
    return std::any_of(layers.begin(), layers.end(), [&](const PlacedLayer& layer) {
        return HasPixels(layer) && x >= layer.dx && x - layer.dx < layer.image->Width() &&
               StoredRow(layer, y) != nullptr;
    });
}

bool StackBlack(const std::vector<PlacedLayer>& layers, int x, int y) {
    std::uint8_t black = 0;
    StackRowFlags(layers, y, x, 1, &black);
    return black != 0;
}

void StackRowFlags(const std::vector<PlacedLayer>& layers, int y, int x0, int count,
                   std::uint8_t* black) {
    std::fill(black, black + count, std::uint8_t{0});
    std::vector<std::uint8_t> own;
    for (const PlacedLayer& layer : layers) {
        if (!HasPixels(layer))
            continue;
        const std::uint8_t* row = StoredRow(layer, y);
        const int begin = std::max(x0, layer.dx);
        const int end = std::min(x0 + count, layer.dx + layer.image->Width());
        if (row == nullptr || begin >= end)
            continue;
        own.resize(static_cast<std::size_t>(end - begin));
        BlackFlags(row, static_cast<unsigned>(layer.image->biBitCount),
                   static_cast<std::size_t>(begin - layer.dx), own.size(), own.data());
        std::uint8_t* out = black + (begin - x0);
        for (std::size_t i = 0; i < own.size(); ++i)
            out[i] |= own[i];
    }
}

void RenderStackView(const std::vector<PlacedLayer>& layers, const ViewWindow& view,
                     std::uint8_t uncovered, std::uint8_t* out, std::size_t stride) {
    if (view.width <= 0 || view.height <= 0)
        return;
    std::vector<const PlacedLayer*> shown;
    std::vector<ColumnMap> maps;
    for (const PlacedLayer& layer : layers)
        if (HasPixels(layer)) {
            shown.push_back(&layer);
            maps.push_back(MapColumns(layer, view));
        }
    const auto width = static_cast<std::size_t>(view.width);
    for (int sy = 0; sy < view.height; ++sy) {
        std::uint8_t* line = out + static_cast<std::size_t>(sy) * stride;
        std::fill(line, line + width, uncovered);
        const int y = PictureIndex(view.top, view.scale, sy);
        for (std::size_t l = 0; l < shown.size(); ++l) {
            const std::uint8_t* row = StoredRow(*shown[l], y);
            if (row == nullptr)
                continue;
            const int* column = maps[l].column.data();
            const std::uint8_t* mask = maps[l].mask.data();
            const auto bits = static_cast<unsigned>(shown[l]->image->biBitCount);
            // A layer over the uncovered background makes it white first;
            // black from any layer stays black.
            const auto paint = [&](std::size_t i, bool black) {
                line[i] =
                    black ? kStackBlack : (line[i] == kStackBlack ? kStackBlack : kStackWhite);
            };
            if (bits == 1) {
                for (std::size_t i = 0; i < width; ++i)
                    if (column[i] >= 0)
                        paint(i, (row[column[i]] & mask[i]) == 0);
            } else {
                for (std::size_t i = 0; i < width; ++i)
                    if (column[i] >= 0)
                        paint(i, BlackAt(row, bits, static_cast<std::size_t>(column[i])));
            }
        }
    }
}

} // namespace lumisplit
