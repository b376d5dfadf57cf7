#include "halftone/Linear.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumisplit {

namespace {

double EncodeSrgb(double linear) {
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// Linear light sampled this finely maps to the right level even near black,
// where the curve is steepest (one level spans about 3e-4 there).
constexpr int kLinearSteps = 65535;

} // namespace

double DecodeSrgb(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

const std::array<float, 256>& LinearOfLevels() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int level = 0; level < 256; ++level)
            t[level] = static_cast<float>(DecodeSrgb(level / 255.0));
        return t;
    }();
    return table;
}

std::uint8_t LevelOfLinear(float linear) {
    static const std::vector<std::uint8_t> table = [] {
        std::vector<std::uint8_t> t(kLinearSteps + 1);
        for (int i = 0; i <= kLinearSteps; ++i)
            t[i] = static_cast<std::uint8_t>(
                std::lround(255 * EncodeSrgb(static_cast<double>(i) / kLinearSteps)));
        return t;
    }();
    const float clamped = std::clamp(linear, 0.0f, 1.0f);
    return table[static_cast<std::size_t>(std::lround(clamped * kLinearSteps))];
}

} // namespace lumisplit
