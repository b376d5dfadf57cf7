#include "shares/StackView.h"

#include "imaging/PixelRows.h"

#include <algorithm>
#include <cmath>

namespace lumisplit {

namespace {

// Half a pixel and less stays; more moves the sampled centre to the next pixel.
constexpr int kRoundsUp = kTenths / 2;

int WholeDx(const PlacedLayer& layer) {
    return layer.dx + (layer.tenthsX > kRoundsUp ? 1 : 0);
}

int WholeDy(const PlacedLayer& layer) {
    return layer.dy + (layer.tenthsY > kRoundsUp ? 1 : 0);
}

// The stored row of a layer's own row, or null when it has no such row.
const std::uint8_t* LayerRow(const PlacedLayer& layer, int row) {
    if (row < 0 || row >= layer.image->Height())
        return nullptr;
    return layer.image->Row(layer.image->Height() - 1 - row);
}

// The stored row that holds picture row y of the stack, in whole pixels.
const std::uint8_t* StoredRow(const PlacedLayer& layer, int y) {
    return LayerRow(layer, y - WholeDy(layer));
}

// The layer's own pixel under a picture point along one axis.
int LayerIndex(double point, int whole, int tenths) {
    return static_cast<int>(std::floor(point - whole - static_cast<double>(tenths) / kTenths));
}

bool HasPixels(const PlacedLayer& layer) {
    return layer.image != nullptr && layer.image->HasPixels();
}

// The picture point under the centre of screen column sx (and likewise for rows).
double PicturePoint(double origin, double scale, int screen) {
    return origin + (screen + 0.5) / scale;
}

// Per screen column, where one layer's pixel lies in its stored rows: the
// byte and bit of a 1-bit row, or the column for other depths. Columns the
// layer does not reach read byte 0 under an empty mask, so the drawing loop
// needs no test; [first, last) are the columns it reaches.
struct ColumnMap {
    std::vector<int> column;
    std::vector<std::uint8_t> mask;
    int first = 0;
    int last = 0;
};

ColumnMap MapColumns(const PlacedLayer& layer, const ViewWindow& view) {
    ColumnMap map;
    map.column.assign(static_cast<std::size_t>(view.width), 0);
    map.mask.assign(static_cast<std::size_t>(view.width), 0);
    const int width = layer.image->Width();
    const bool packed = layer.image->biBitCount == 1;
    map.first = view.width;
    for (int sx = 0; sx < view.width; ++sx) {
        const int x = LayerIndex(PicturePoint(view.left, view.scale, sx), layer.dx, layer.tenthsX);
        if (x < 0 || x >= width)
            continue;
        const auto i = static_cast<std::size_t>(sx);
        map.column[i] = packed ? x >> 3 : x;
        map.mask[i] = static_cast<std::uint8_t>(0x80u >> (x & 7));
        map.first = std::min(map.first, sx);
        map.last = sx + 1;
    }
    return map;
}

} // namespace

PlacedLayer PlacedInTenths(const CBmpImage* image, int tenthsRight, int tenthsDown) {
    // Floor division: -3 tenths is one pixel left and 7 tenths right again.
    const auto split = [](int tenths, int& whole, int& rest) {
        whole = tenths / kTenths - (tenths % kTenths < 0 ? 1 : 0);
        rest = tenths - whole * kTenths;
    };
    PlacedLayer placed{image};
    split(tenthsRight, placed.dx, placed.tenthsX);
    split(tenthsDown, placed.dy, placed.tenthsY);
    return placed;
}

std::vector<PlacedLayer> WithInkSpread(const std::vector<PlacedLayer>& layers, int tenthsPerSide) {
    const int spread = std::clamp(tenthsPerSide, 0, kMaxInkSpread);
    if (spread == 0)
        return layers;
    std::vector<PlacedLayer> grown;
    for (const PlacedLayer& layer : layers) {
        const int right = layer.dx * kTenths + layer.tenthsX;
        const int down = layer.dy * kTenths + layer.tenthsY;
        for (const int across : {-spread, spread})
            for (const int along : {-spread, spread})
                grown.push_back(PlacedInTenths(layer.image, right + across, down + along));
    }
    return grown;
}

std::vector<PlacedLayer> AlignedAsStacked(const std::vector<const CBmpImage*>& images) {
    std::vector<PlacedLayer> placed;
    for (const CBmpImage* image : images) {
        const int bottom = placed.empty() ? image->Height() : placed.front().image->Height();
        placed.push_back({image, 0, bottom - image->Height(), 0, 0});
    }
    return placed;
}

StackBounds BoundsOf(const std::vector<PlacedLayer>& layers) {
    StackBounds bounds;
    bool first = true;
    for (const PlacedLayer& layer : layers) {
        if (!HasPixels(layer))
            continue;
        const StackBounds own{WholeDx(layer), WholeDy(layer), WholeDx(layer) + layer.image->Width(),
                              WholeDy(layer) + layer.image->Height()};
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
        return HasPixels(layer) && x >= WholeDx(layer) &&
               x - WholeDx(layer) < layer.image->Width() && StoredRow(layer, y) != nullptr;
    });
}

void StackRowFlags(const std::vector<PlacedLayer>& layers, int y, int x0, int count,
                   std::uint8_t* black) {
    std::fill(black, black + count, std::uint8_t{0});
    std::vector<std::uint8_t> own;
    for (const PlacedLayer& layer : layers) {
        if (!HasPixels(layer))
            continue;
        const std::uint8_t* row = StoredRow(layer, y);
        const int dx = WholeDx(layer);
        const int begin = std::max(x0, dx);
        const int end = std::min(x0 + count, dx + layer.image->Width());
        if (row == nullptr || begin >= end)
            continue;
        own.resize(static_cast<std::size_t>(end - begin));
        BlackFlags(row, static_cast<unsigned>(layer.image->biBitCount),
                   static_cast<std::size_t>(begin - dx), own.size(), own.data());
        std::uint8_t* out = black + (begin - x0);
        for (std::size_t i = 0; i < own.size(); ++i)
            out[i] |= own[i];
    }
}

void RenderStackView(const std::vector<PlacedLayer>& layers, const ViewWindow& view,
                     std::uint8_t uncovered, std::uint8_t* out, std::size_t stride, Reveal reveal) {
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
    // 1 where the layers so far make the point black: any of them (or), an
    // odd number (xor).
    std::vector<std::uint8_t> black(width);
    const auto lay = [reveal](std::uint8_t& point, bool layerBlack) {
        point = static_cast<std::uint8_t>(reveal == Reveal::kXor ? point ^ layerBlack
                                                                 : point | layerBlack);
    };
    std::vector<std::uint8_t> covered(width);
    for (int sy = 0; sy < view.height; ++sy) {
        std::fill(black.begin(), black.end(), std::uint8_t{0});
        std::fill(covered.begin(), covered.end(), std::uint8_t{0});
        const double y = PicturePoint(view.top, view.scale, sy);
        for (std::size_t l = 0; l < shown.size(); ++l) {
            const std::uint8_t* row =
                LayerRow(*shown[l], LayerIndex(y, shown[l]->dy, shown[l]->tenthsY));
            const ColumnMap& map = maps[l];
            if (row == nullptr || map.first >= map.last)
                continue;
            std::fill(covered.begin() + map.first, covered.begin() + map.last, std::uint8_t{1});
            const int* column = map.column.data();
            const std::uint8_t* mask = map.mask.data();
            const auto bits = static_cast<unsigned>(shown[l]->image->biBitCount);
            if (bits == 1) {
                // Bit 0 is black: a clear bit under the mask blackens the point.
                for (std::size_t i = 0; i < width; ++i)
                    lay(black[i], (~row[column[i]] & mask[i]) != 0);
            } else {
                for (auto i = static_cast<std::size_t>(map.first);
                     i < static_cast<std::size_t>(map.last); ++i)
                    lay(black[i],
                        mask[i] != 0 && BlackAt(row, bits, static_cast<std::size_t>(column[i])));
            }
        }
        std::uint8_t* line = out + static_cast<std::size_t>(sy) * stride;
        for (std::size_t i = 0; i < width; ++i)
            line[i] = black[i] != 0 ? kStackBlack : covered[i] != 0 ? kStackWhite : uncovered;
    }
}

} // namespace lumisplit
