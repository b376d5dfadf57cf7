#pragma once
// Pages onto paper-sized files with cairo: PDF (all pages in one file, each
// exactly the paper's size, opaque, asking to be printed unscaled), SVG (one file per page, sized
// in millimetres) and PNG (one file per page at the plan's resolution, one pixel per printer dot,
// the resolution recorded in the file).

#include "base/Failure.h"
#include "print/OutputFiles.h"
#include "print/Page.h"

#include <optional>
#include <string>
#include <vector>

namespace lumisplit::print {

// Writes `count` pages to the OutputPaths of path, all or nothing: every file
// goes through AtomicFile and is renamed into place only when all are written.
// When any path names a device, pipe, socket or folder, nothing is written.
// The fault names the file that failed. A PDF carries title as its
// document title.
Outcome WritePages(const std::string& path, PrintFormat format, int count, bool numbered,
                   const PageSource& source, const std::string& title = {});

} // namespace lumisplit::print
