/*
 * Turns grey levels black or white by serpentine error diffusion in fixed-point linear light.
 * Diffuse takes a kernel type giving its taps, their divisor and the number of rows they span, and
 * FloydSteinbergInto and JarvisInto only choose the kernel. Errors meant for the current and
 * coming rows sit in a ring of kRows padded buffers. Row y uses buffer y % kRows, and each pixel
 * clears its error as it reads it, so the buffer is empty again when it comes round as row y +
 * kRows.
 */
#include "halftone/Diffusion.h"

#include "halftone/Linear.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lumisplit {

namespace {

// Light in fixed point: kOne is white.
constexpr std::int32_t kOne = 1 << 16;
constexpr std::int32_t kHalf = kOne / 2;

struct Tap {
    int dx; // forward along the row's direction
    int dy; // rows below
    int weight;
};

struct FloydSteinbergKernel {
    // The weights sum to the divisor (7 + 3 + 5 + 1 = 16), and the deepest tap is one row down,
    // hence two buffers.
    static constexpr std::array<Tap, 4> kTaps = {{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
    static constexpr int kDivisor = 16;
    static constexpr int kRows = 2;
};

struct JarvisKernel {
    static constexpr std::array<Tap, 12> kTaps = {{{1, 0, 7},
                                                   {2, 0, 5},
                                                   {-2, 1, 3},
                                                   {-1, 1, 5},
                                                   {0, 1, 7},
                                                   {1, 1, 5},
                                                   {2, 1, 3},
                                                   {-2, 2, 1},
                                                   {-1, 2, 3},
                                                   {0, 2, 5},
                                                   {1, 2, 3},
                                                   {2, 2, 1}}};
    static constexpr int kDivisor = 48;
    // The taps reach two rows down, so three buffers are needed; the twelve weights again sum to
    // the divisor, 48.
    static constexpr int kRows = 3;
};

// Room beside each error row for the taps that reach past its ends.
constexpr int kPad = 2;

// Level 255 decodes to 1.0 and so to kOne, and level 0 to 0. Level 128 decodes to about 0.216, or
// 14147, which is below kHalf, so a lone mid-level pixel turns black.
std::array<std::int32_t, 256> LightOfLevels() {
    std::array<std::int32_t, 256> light{};
    for (int level = 0; level < 256; ++level)
        light[level] = static_cast<std::int32_t>(std::lround(LinearOfLevels()[level] * kOne));
    return light;
}

template <class Kernel> void Diffuse(const GreyImage& picture, BwImage& out) {
    static const std::array<std::int32_t, 256> light = LightOfLevels();
    const int width = picture.width;
    std::array<std::vector<std::int32_t>, Kernel::kRows> errors;
    for (auto& row : errors)
        row.assign(static_cast<std::size_t>(width) + 2 * kPad, 0);

    for (int y = 0; y < picture.height; ++y) {
        std::array<std::int32_t*, Kernel::kRows> below;
        for (int dy = 0; dy < Kernel::kRows; ++dy)
            below[dy] = errors[(y + dy) % Kernel::kRows].data() + kPad;
        std::int32_t* here = below[0];
        const std::uint8_t* in = picture.Row(y);
        std::uint8_t* black = out.Row(y);
        const bool forward = y % 2 == 0;
        // On right-to-left rows, step mirrors every tap's dx, so a tap's forward direction always
        // follows the way the row is scanned.
        const int step = forward ? 1 : -1;
        for (int i = 0, x = forward ? 0 : width - 1; i < width; ++i, x += step) {
            const std::int32_t value = light[in[x]] + here[x];
            here[x] = 0; // this row's buffer serves a later row next
            const bool white = value >= kHalf;
            black[x] = !white;
            const std::int32_t error = value - (white ? kOne : 0);
            std::int32_t given = 0;
            for (std::size_t t = 0; t + 1 < Kernel::kTaps.size(); ++t) {
                const Tap& tap = Kernel::kTaps[t];
                // The division truncates. With Floyd-Steinberg and an error of 14147, the first
                // three taps give 6189, 2652 and 4420, so the last tap gets 886 rather than 884.
                const std::int32_t part = error * tap.weight / Kernel::kDivisor;
                below[tap.dy][x + step * tap.dx] += part;
                given += part;
            }
            // The last tap takes what rounding kept back, so no light is lost.
            const Tap& last = Kernel::kTaps.back();
            below[last.dy][x + step * last.dx] += error - given;
        }
        // What fell beside the row is dropped, as the picture ends there.
        for (int p = 1; p <= kPad; ++p)
            here[-p] = here[width - 1 + p] = 0;
    }
}

} // namespace

void FloydSteinbergInto(const GreyImage& picture, BwImage& out) {
    Diffuse<FloydSteinbergKernel>(picture, out);
}

void JarvisInto(const GreyImage& picture, BwImage& out) {
    Diffuse<JarvisKernel>(picture, out);
}

} // namespace lumisplit
