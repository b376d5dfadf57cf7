#pragma once
// One printed page as a list of things to draw, in printer dots from the
// page's top-left corner. Every renderer (PDF, SVG, PNG, a Qt printer) draws
// exactly this, so all outputs agree.

#include <functional>
#include <string>
#include <vector>

namespace lumisplit::print {

struct DotRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// A registration mark: a circle with a cross through its centre.
struct Mark {
    double x = 0;
    double y = 0;
    double radius = 0;
    double arm = 0;       // half the length of each cross bar
    double lineWidth = 0; // of the circle and the cross
};

struct TextLine {
    double x = 0;
    double y = 0; // the baseline
    double size = 0;
    std::string text;
};

struct Page {
    int dpi = 600;
    double width = 0; // dots; the paper need not be a whole number of dots
    double height = 0;
    std::vector<DotRect> modules; // the share's black modules, filled
    std::vector<DotRect> rules;   // scale bar and other filled furniture
    std::vector<Mark> marks;
    std::vector<TextLine> texts;
};

// Hands out page `index` (0-based) when the renderer is ready for it, so that
// a large run holds one page at a time.
using PageSource = std::function<Page(int index)>;

} // namespace lumisplit::print
