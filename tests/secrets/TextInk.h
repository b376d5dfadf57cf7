#pragma once
// Where the ink of a drawn picture lies, from the top-left: what the tests of
// drawn text measure.

#include "imaging/BmpImage.h"

#include <vector>

namespace lumisplit::test {

struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive; empty when right < left
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

inline bool Dark(const CBmpImage& picture, int x, int y) {
    return picture.GetPixelBW(picture.Height() - 1 - y, x) == 'b';
}

inline InkBox InkOf(const CBmpImage& picture) {
    InkBox box{picture.Width(), picture.Height(), -1, -1};
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (Dark(picture, x, y)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// The heights of the runs of rows that hold ink, top to bottom: one per line.
inline std::vector<int> InkRowRuns(const CBmpImage& picture) {
    std::vector<int> runs;
    bool inRun = false;
    for (int y = 0; y < picture.Height(); ++y) {
        bool ink = false;
        for (int x = 0; x < picture.Width() && !ink; ++x)
            ink = Dark(picture, x, y);
        if (ink && !inRun)
            runs.push_back(0);
        if (ink)
            ++runs.back();
        inRun = ink;
    }
    return runs;
}

inline long long InkCount(const CBmpImage& picture) {
    long long count = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            count += Dark(picture, x, y);
    return count;
}

} // namespace lumisplit::test
