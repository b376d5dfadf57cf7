/*
 * Scales a grey picture to a given width with an area filter in two separable passes. AreaTaps
 * gives, for each new index, the first old index it covers and the share of each covered old
 * pixel. ResizeToWidth applies the horizontal taps row by row into a float buffer of linear light,
 * width x old height. It then applies the vertical taps into the result, encoding back to levels.
 * The width and the sizes are checked before anything is allocated.
 */
#include "halftone/Resize.h"

#include "base/Limits.h"
#include "halftone/Linear.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace lumisplit {

namespace {

// The old pixels one new pixel covers, and how much of it each one fills.
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

std::vector<Taps> AreaTaps(int from, int to) {
    const double scale = static_cast<double>(from) / to;
    std::vector<Taps> taps(static_cast<std::size_t>(to));
    for (int o = 0; o < to; ++o) {
        const double begin = o * scale;
        const double end = (o + 1) * scale;
        const int first = static_cast<int>(std::floor(begin));
        // Rounding can put the last end just past from; the clamp keeps every read inside the
        // picture.
        const int last = std::min(from, static_cast<int>(std::ceil(end)));
        taps[o].first = first;
        for (int i = first; i < last; ++i) {
            const double overlap = std::min(end, i + 1.0) - std::max(begin, static_cast<double>(i));
            taps[o].weights.push_back(static_cast<float>(overlap / scale));
        }
    }
    return taps;
}

bool WithinBudget(std::uint64_t width, std::uint64_t height) {
    return width * height <= kMaxPicturePixels;
}

} // namespace

Result<GreyImage> ResizeToWidth(const GreyImage& picture, int width) {
    if (width < 1 || width > kMaxConvertedWidth)
        return MakeFault(Failure::kHalftoneBadWidth, {std::to_string(width)});
    // An empty picture gives an empty image, before any division by its width.
    if (picture.width < 1 || picture.height < 1)
        return GreyImage{};
    // A 4000 x 3000 picture scaled to 800 gives 600 rows. A 1000 x 1 picture scaled to 10 rounds
    // to 0 rows and is raised to 1.
    const std::int64_t height = std::max<std::int64_t>(
        1, std::llround(static_cast<double>(picture.height) * width / picture.width));
    // The second test covers the intermediate buffer, which is width x old height.
    if (!WithinBudget(width, height) || !WithinBudget(width, picture.height))
        return MakeFault(Failure::kHalftoneTooLarge,
                         {std::to_string(width), std::to_string(height)});
    const std::array<float, 256>& linear = LinearOfLevels();

    // Across first, into linear light, then down, back to levels.
    const std::vector<Taps> across = AreaTaps(picture.width, width);
    std::vector<float> wide(static_cast<std::size_t>(width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* in = picture.Row(y);
        float* out = wide.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (std::size_t t = 0; t < across[x].weights.size(); ++t)
                sum += across[x].weights[t] * linear[in[across[x].first + t]];
            out[x] = sum;
        }
    }
    const std::vector<Taps> down = AreaTaps(picture.height, static_cast<int>(height));
    GreyImage result{width, static_cast<int>(height),
                     std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
    std::vector<float> row(static_cast<std::size_t>(width));
    for (int y = 0; y < result.height; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        for (std::size_t t = 0; t < down[y].weights.size(); ++t) {
            const float* in = wide.data() + static_cast<std::size_t>(down[y].first + t) * width;
            for (int x = 0; x < width; ++x)
                row[x] += down[y].weights[t] * in[x];
        }
        std::uint8_t* out = result.Row(y);
        for (int x = 0; x < width; ++x)
            out[x] = LevelOfLinear(row[x]);
    }
    return result;
}

} // namespace lumisplit
