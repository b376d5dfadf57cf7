#pragma once
// Dithering with a threshold mask tiled over the picture: each pixel is
// compared with its own cell's threshold, so every pixel is decided on its own
// (fast, and the same everywhere). The mask's cells hold the ranks 0..N-1; rank
// r stands for the linear-light threshold (r + 0.5) / N, so a uniform area of
// light L turns black in about (1 - L) of its cells.

#include "halftone/GreyImage.h"

#include <cstdint>
#include <vector>

namespace lumisplit {

struct ThresholdMask {
    int size = 0; // a square of size x size cells, size a power of two
    // Per cell, the stored level from which a pixel stays white: a level below
    // it is darker, in linear light, than the cell's threshold.
    std::vector<std::uint8_t> cuts;
};

// ranks: size x size cells, a permutation of 0..size*size-1, row by row.
ThresholdMask MaskFromRanks(const std::vector<int>& ranks, int size);

// Bayer's 8 x 8 ordered dither: regular cross-hatched patterns.
const ThresholdMask& BayerMask();
// A 64 x 64 void-and-cluster mask (blue noise): even, patternless dots.
// Made on first use (some tens of milliseconds).
const ThresholdMask& BlueNoiseMask();

// The void-and-cluster ranks of a size x size mask (size a power of two).
std::vector<int> VoidAndClusterRanks(int size);

// out must already be picture's size.
void MaskInto(const GreyImage& picture, const ThresholdMask& mask, BwImage& out);

} // namespace lumisplit
