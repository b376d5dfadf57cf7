/*
 * Works out a starting paper: the default printer's page size when a printer is found and reports
 * a valid size, otherwise the system paper from the environment's settings.
 */
#include "princip/DefaultPaper.h"

#include "print/SystemPaper.h"

#include <QPageSize>
#include <QPrinterInfo>

namespace lumisplit {

std::optional<print::Paper> PaperOfPageSize(const QPageSize& size) {
    if (!size.isValid())
        return std::nullopt;
    // A4 and Letter are matched by page-size id, so they keep their named papers rather than a
    // millimetre size.
    if (size.id() == QPageSize::A4)
        return print::A4();
    if (size.id() == QPageSize::Letter)
        return print::Letter();
    // Any other size goes back through ParsePaper as text in millimetres, so a 100 by 150 page
    // becomes "100x150mm".
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return print::ParsePaper(print::FormatNumber(mm.width()) + "x" +
                             print::FormatNumber(mm.height()) + "mm");
}

std::optional<print::Paper> PrinterPaper() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return std::nullopt;
    return PaperOfPageSize(printer.defaultPageSize());
}

print::Paper DefaultPaper() {
    if (const std::optional<print::Paper> paper = PrinterPaper())
        return *paper;
    return print::FindSystemPaper(print::PaperSettingsOfEnvironment()).paper;
}

QString PaperText(const print::Paper& paper) {
    // ParsePaper names a typed size "100x150 mm"; the field takes it without the space.
    return QString::fromStdString(paper.name).remove(QLatin1Char(' '));
}

} // namespace lumisplit
