#pragma once
// The pictures the conversion works on: grey levels in, black and white out.
// Both hold their rows top row first, one byte per pixel.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumisplit {

// Grey levels as pictures store them (sRGB encoded): 0 black, 255 white.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> levels; // width x height

    std::uint8_t* Row(int y) { return levels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint8_t* Row(int y) const {
        return levels.data() + static_cast<std::size_t>(y) * width;
    }
};

// 1 for black, 0 for white.
struct BwImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> black; // width x height

    std::uint8_t* Row(int y) { return black.data() + static_cast<std::size_t>(y) * width; }
    const std::uint8_t* Row(int y) const {
        return black.data() + static_cast<std::size_t>(y) * width;
    }
};

} // namespace lumisplit
