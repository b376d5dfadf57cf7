/*
 * Turns printed output into grey pixel grids for the tests. PDFs are rasterised by running
 * pdftoppm into a folder and reading back its PGM files, and PNGs are decoded through cairo. Each
 * Raster holds one grey byte per pixel, row by row, and its queries treat values below 128 as
 * black. A failed read gives an empty Raster, and a failed pdftoppm run gives no pages.
 */
#include "print/Raster.h"

#include "support/TestSupport.h"

#include <algorithm>
#include <cairo.h>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace lumisplit::test {

namespace {

// A binary PGM (P5, maxval 255) as pdftoppm -gray writes it.
Raster ReadPgm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    Raster raster;
    in >> magic >> raster.width >> raster.height >> maxval;
    // Skips the single whitespace byte after maxval, so the pixel data starts at the next read.
    in.get();
    // Only 8-bit P5 is accepted; a header that failed to parse leaves magic empty and also ends
    // here.
    if (magic != "P5" || maxval != 255)
        return {};
    raster.grey.resize(static_cast<std::size_t>(raster.width) * raster.height);
    in.read(reinterpret_cast<char*>(raster.grey.data()),
            static_cast<std::streamsize>(raster.grey.size()));
    // A truncated file leaves the stream failed, so the page comes back empty instead of half
    // filled.
    return in ? raster : Raster{};
}

} // namespace

int Raster::RunAcross(int x, int y) const {
    if (!Black(x, y))
        return 0;
    // Grows both ways from (x, y) while pixels stay black, stopping at the row's edges; a lone
    // black pixel gives 1.
    int left = x, right = x;
    while (left > 0 && Black(left - 1, y))
        --left;
    while (right + 1 < width && Black(right + 1, y))
        ++right;
    return right - left + 1;
}

long Raster::BlackIn(int x0, int y0, int x1, int y1) const {
    long count = 0;
    // The rectangle is clamped to the raster, so parts outside count nothing and an inverted
    // rectangle gives 0.
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, width); ++x)
            count += Black(x, y) ? 1 : 0;
    return count;
}

bool HavePoppler() {
    return RunCommand("pdftoppm -v").exitCode == 0 && RunCommand("pdftotext -v").exitCode == 0;
}

std::vector<Raster> RasterisePdf(const std::string& pdf, int dpi, const std::string& folder) {
    namespace fs = std::filesystem;
    const std::string prefix = (fs::path(folder) / "page").string();
    if (RunCommand("pdftoppm -gray -r " + std::to_string(dpi) + " '" + pdf + "' '" + prefix + "'")
            .exitCode != 0)
        return {};
    // pdftoppm numbers pages page-1.pgm or page-01.pgm, by the page count.
    std::vector<std::string> names;
    // Any other .pgm in the folder would be read as a page too; sorting works because one run pads
    // every page number to the same width.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".pgm")
            names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    std::vector<Raster> pages;
    for (const std::string& name : names) {
        pages.push_back(ReadPgm(name));
        // Removing each page once read leaves the folder free for the next rasterisation.
        fs::remove(name);
    }
    return pages;
}

std::string PdfText(const std::string& pdf) {
    // The "-" output sends the text to standard output, which is what is returned.
    return RunCommand("pdftotext -layout '" + pdf + "' -").out;
}

Raster ReadPng(const std::string& png) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    Raster raster;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        // Pending drawing must be flushed before the pixel memory is read directly.
        cairo_surface_flush(surface);
        raster.width = cairo_image_surface_get_width(surface);
        raster.height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const cairo_format_t format = cairo_image_surface_get_format(surface);
        raster.grey.resize(static_cast<std::size_t>(raster.width) * raster.height);
        for (int y = 0; y < raster.height; ++y)
            for (int x = 0; x < raster.width; ++x) {
                // Rows are addressed by stride, which may exceed the pixel width; with grey in
                // every channel, any one byte of an RGB24 pixel is the grey.
                const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
                // A grey PNG comes in as RGB24 (grey in every channel) or, when
                // it is fully opaque or transparent, possibly as A8.
                raster.grey[static_cast<std::size_t>(y) * raster.width + x] =
                    format == CAIRO_FORMAT_A8 ? row[x] : row[4 * x];
            }
    }
    // The surface is destroyed on failure too, and the Raster then keeps width 0.
    cairo_surface_destroy(surface);
    return raster;
}

} // namespace lumisplit::test
