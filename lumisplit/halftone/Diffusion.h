#pragma once
// Error diffusion in linear light: each pixel turns black or white and the
// difference is passed on to its neighbours not yet visited, so that every
// area keeps its brightness. Rows run alternately left to right and right to
// left (serpentine), which breaks up the diagonal worms of one direction.

#include "halftone/GreyImage.h"

namespace lumisplit {

// out must already be picture's size.
void FloydSteinbergInto(const GreyImage& picture, BwImage& out);
// Jarvis, Judice and Ninke: twelve neighbours over two rows, smoother tones
// at the price of speed.
void JarvisInto(const GreyImage& picture, BwImage& out);

} // namespace lumisplit
