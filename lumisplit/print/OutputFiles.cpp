/*
 * Maps an output path to a format by its lowercased extension and expands it into one file per
 * page. It also refuses a PNG page too large for one image, before any rendering starts.
 */
#include "print/OutputFiles.h"

#include "base/AsciiCase.h"
#include "base/Limits.h"

#include <cmath>
#include <cstdint>
#include <filesystem>

namespace lumisplit::print {

namespace fs = std::filesystem;

std::optional<PrintFormat> FormatOfPath(const std::string& path) {
    const std::string extension = LowerExtension(path);
    if (extension == ".pdf")
        return PrintFormat::kPdf;
    if (extension == ".svg")
        return PrintFormat::kSvg;
    if (extension == ".png")
        return PrintFormat::kPng;
    return std::nullopt;
}

std::vector<std::string> OutputPaths(const std::string& path, PrintFormat format, int count,
                                     bool numbered) {
    // A PDF holds every page in one file; for the others, "out/share.png" with three pages gives
    // out/share-1.png, out/share-2.png and out/share-3.png.
    if (format == PrintFormat::kPdf || (count == 1 && !numbered))
        return {path};
    const fs::path p(path);
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i)
        paths.push_back((p.parent_path() /
                         (p.stem().string() + "-" + std::to_string(i) + p.extension().string()))
                            .string());
    return paths;
}

bool PngPageFits(long width, long height) {
    // The product is taken in 64 bits, so two sides near 32767 cannot overflow a long.
    return width <= kMaxImageSide && height <= kMaxImageSide &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= kMaxPixelBytes;
}

Outcome PagesFit(const std::string& path, PrintFormat format, int count, double width,
                 double height) {
    // Rounded to whole pixels; the fault names the first page's numbered file and these sizes.
    const long columns = std::lround(width);
    const long rows = std::lround(height);
    if (format != PrintFormat::kPng || PngPageFits(columns, rows))
        return {};
    return MakeFault(Failure::kPrintPageTooLarge, {OutputPaths(path, format, count, true).front(),
                                                   std::to_string(columns), std::to_string(rows)});
}

} // namespace lumisplit::print
