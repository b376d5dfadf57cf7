#pragma once
// The paper a print run starts from when the user has chosen none yet: the
// default printer's, else the system's, as the command line takes it.

#include "print/Units.h"

#include <QString>
#include <optional>

class QPageSize;

namespace lumisplit {

// The default printer's paper when there is a printer, else the system's
// (PAPERSIZE, PAPERCONF, /etc/papersize, else A4).
print::Paper DefaultPaper();

// The paper the default printer holds; none without a printer (or one that
// does not say).
std::optional<print::Paper> PrinterPaper();

// The paper as the print dialog's paper field takes it: "A4", "Letter" or "100x150mm".
QString PaperText(const print::Paper& paper);

// A page size as a paper; empty when the size is not valid.
std::optional<print::Paper> PaperOfPageSize(const QPageSize& size);

} // namespace lumisplit
