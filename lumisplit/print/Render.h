#pragma once
// Pages onto paper-sized files with cairo: PDF (all pages in one file, each
// exactly the paper's size, opaque, asking to be printed unscaled), SVG (one file per page, sized
// in millimetres) and PNG (one file per page at the plan's resolution, one pixel per printer dot,
// the resolution recorded in the file).

#include "base/Failure.h"
#include "print/Page.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumisplit::print {

enum class PrintFormat { kPdf, kSvg, kPng };

// By the extension (.pdf, .svg, .png in any case); empty for any other.
std::optional<PrintFormat> FormatOfPath(const std::string& path);

// The files that `count` pages go to: the path itself for a PDF or a single
// unnumbered page; else the path's stem followed by -1, -2, ... per page.
std::vector<std::string> OutputPaths(const std::string& path, PrintFormat format, int count,
                                     bool numbered);

// Hands out page `index` (0-based) when the renderer is ready for it, so that
// a large run holds one page at a time.
using PageSource = std::function<Page(int index)>;

// Whether pages of width x height dots can be written in the format (a PNG
// page is one image of at most 32767 pixels a side and 1 GiB); when not, the
// fault names `path`'s first page. Checked when a run is planned, before
// anything is written.
Outcome PagesFit(const std::string& path, PrintFormat format, int count, double width,
                 double height);

// Writes `count` pages to the OutputPaths of path, all or nothing: every file
// goes through AtomicFile and is renamed into place only when all are written.
// When any path names a device, pipe, socket or folder, nothing is written.
// The fault names the file that failed. A PDF carries title as its
// document title.
Outcome WritePages(const std::string& path, PrintFormat format, int count, bool numbered,
                   const PageSource& source, const std::string& title = {});

} // namespace lumisplit::print
