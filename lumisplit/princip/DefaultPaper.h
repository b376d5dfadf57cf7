#pragma once
// The paper a print run starts from when the user has chosen none yet: the
// default printer's, else the one the user's country buys.

#include "print/Units.h"

#include <QLocale>
#include <QString>
#include <optional>

class QPageSize;

namespace lumisplit {

// Letter where the locale's country uses it, else A4.
print::Paper PaperOfLocale(const QLocale& locale);

// The default printer's paper when there is a printer, else the locale's.
print::Paper DefaultPaper();

// The paper as the print dialog's paper field takes it: "A4", "Letter" or "100x150mm".
QString PaperText(const print::Paper& paper);

// A page size as a paper; empty when the size is not valid.
std::optional<print::Paper> PaperOfPageSize(const QPageSize& size);

} // namespace lumisplit
