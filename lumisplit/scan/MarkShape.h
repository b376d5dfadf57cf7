#pragma once
// Whether a patch of dark pixels is a registration mark as the sheets print
// it (a circle with a cross through its centre, the cross's arms reaching a
// quarter of the radius beyond the circle), and where its centre lies.

#include "scan/Homography.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lumisplit::scan {

// Dark or not, pixel by pixel, with the picture's width and height.
struct DarkMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> dark; // 0 light, else dark (2 once gathered); width x height

    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               dark[static_cast<std::size_t>(y) * width + x] != 0;
    }
};

// One connected patch of dark pixels: its pixels and how dark each is.
struct DarkPatch {
    std::vector<PointF> pixels;
    std::vector<double> weights;                  // darkness below the paper's level, > 0
    int left = 0, top = 0, right = 0, bottom = 0; // inclusive bounds
};

struct MarkFound {
    PointF centre;
    double radius = 0; // of the circle, in pixels
};

// The mark the patch is, or nothing.
std::optional<MarkFound> RecogniseMark(const DarkPatch& patch, const DarkMask& mask);

} // namespace lumisplit::scan
