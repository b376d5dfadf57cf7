#pragma once
// The sRGB transfer curve. Halftoning happens in linear light: a dot pattern
// that is half black reflects half the light, which is what a 50 % grey in
// linear light means, not the stored level 128.

#include <array>
#include <cstdint>

namespace lumisplit {

// Linear light (0 to 1) of each stored level.
const std::array<float, 256>& LinearOfLevels();

// The stored level nearest to `linear` (clamped to 0..1) on the encoded scale.
std::uint8_t LevelOfLinear(float linear);

// The sRGB decoding of an encoded value from 0 to 1, in double precision.
double DecodeSrgb(double encoded);

} // namespace lumisplit
