#pragma once
// The files a run of sheets goes to, and whether its pages fit their format:
// what a run is planned by, before the renderer (and cairo) is needed.

#include "base/Failure.h"

#include <optional>
#include <string>
#include <vector>

namespace lumisplit::print {

enum class PrintFormat { kPdf, kSvg, kPng };

// cairo's image surfaces go no further.
inline constexpr int kMaxImageSide = 32767;

// By the extension (.pdf, .svg, .png in any case); empty for any other.
std::optional<PrintFormat> FormatOfPath(const std::string& path);

// The files that `count` pages go to: the path itself for a PDF or a single
// unnumbered page; else the path's stem followed by -1, -2, ... per page.
std::vector<std::string> OutputPaths(const std::string& path, PrintFormat format, int count,
                                     bool numbered);

// Whether a PNG page of width x height pixels can be made (at most
// kMaxImageSide a side and kMaxPixelBytes).
bool PngPageFits(long width, long height);

// Whether pages of width x height dots can be written in the format (a PNG
// page is one image of at most 32767 pixels a side and 1 GiB); when not, the
// fault names `path`'s first page. Checked when a run is planned, before
// anything is written.
Outcome PagesFit(const std::string& path, PrintFormat format, int count, double width,
                 double height);

} // namespace lumisplit::print
