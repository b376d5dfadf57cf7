/*
 * Covers the picture's non-white pixels with rectangles in one pass from the top row down. Each
 * row is cut into horizontal runs. A run that exactly matches a rectangle still open from the row
 * above, with the same first column and width, extends that rectangle by a row. Any other open
 * rectangle is closed.
 */
#include "print/ModuleRuns.h"

namespace lumisplit::print {

std::vector<ModuleRect> MergeBlackModules(const CBmpImage& picture) {
    std::vector<ModuleRect> done;
    std::vector<ModuleRect> open; // rectangles still growing downwards, by column
    std::vector<ModuleRect> next;
    const int width = picture.Width();
    const int height = picture.Height();
    for (int row = 0; row < height; ++row) {
        const int stored = height - 1 - row; // stored rows run bottom up
        next.clear();
        std::size_t o = 0;
        for (int column = 0; column < width;) {
            if (picture.GetPixelBW(stored, column) == 'w') {
                ++column;
                continue;
            }
            const int start = column;
            while (column < width && picture.GetPixelBW(stored, column) != 'w')
                ++column;
            // Open rectangles that start before this run cannot continue: close them.
            while (o < open.size() && open[o].column < start)
                done.push_back(open[o++]);
            // Example: rows 0 and 1 both black at columns 2 to 4 give {2, 0, 3, 2}. If row 1 ran
            // on to column 5, {2, 0, 3, 1} would close and {2, 1, 4, 1} would open.
            if (o < open.size() && open[o].column == start && open[o].width == column - start) {
                ++open[o].height;
                next.push_back(open[o++]);
            } else {
                next.push_back({start, row, column - start, 1});
            }
        }
        done.insert(done.end(), open.begin() + static_cast<std::ptrdiff_t>(o), open.end());
        open.swap(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

} // namespace lumisplit::print
