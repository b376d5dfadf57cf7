#pragma once
// Printed sheets as a printer would see them: PDF pages rasterised by poppler
// (pdftoppm) and PNG files decoded by cairo, as grey pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace lumisplit::test {

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> grey; // row by row from the top, 0 black

    bool Black(int x, int y) const { return grey[static_cast<std::size_t>(y) * width + x] < 128; }
    // The length of the black run through (x, y) along the row.
    int RunAcross(int x, int y) const;
    // Black pixels in the rectangle [x0, x1) x [y0, y1).
    long BlackIn(int x0, int y0, int x1, int y1) const;
};

// True when poppler's pdftoppm and pdftotext can be run.
bool HavePoppler();

// Every page of pdf at dpi, in page order; empty when pdftoppm fails.
std::vector<Raster> RasterisePdf(const std::string& pdf, int dpi, const std::string& folder);

// The text of every page, pages separated by a form feed.
std::string PdfText(const std::string& pdf);

// A PNG decoded to grey; width 0 when it cannot be read.
Raster ReadPng(const std::string& png);

} // namespace lumisplit::test
