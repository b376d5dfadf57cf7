#pragma once
// One cut for the whole picture: every level below the cut turns black.

#include "halftone/GreyImage.h"

namespace lumisplit {

// The cut of a threshold at `percent` (0 to 100) of white on the stored
// scale: a level turns black when level / 255 < percent / 100, so 50 blackens
// levels 0 to 127 and 0 blackens nothing.
int CutOfPercent(int percent);

// Otsu's cut: the one that splits the histogram into the two classes of
// least spread. A picture of a single level is cut at the middle (128).
int OtsuCut(const GreyImage& picture);

// True for pictures made of two tones: text, logos, line art with anti-aliased
// edges. Such pictures lose nothing by a threshold, while dithering would
// only roughen their edges.
bool IsTwoTone(const GreyImage& picture);

// out (already picture's size): 1 where picture's level < cut.
void ThresholdInto(const GreyImage& picture, int cut, BwImage& out);

} // namespace lumisplit
