#include "princip/DefaultPaper.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <algorithm>
#include <array>

namespace lumisplit {

print::Paper PaperOfLocale(const QLocale& locale) {
    // The Americas that print on Letter, and the Philippines.
    constexpr std::array kLetterCountries{
        QLocale::UnitedStates, QLocale::Canada,   QLocale::Mexico,     QLocale::PuertoRico,
        QLocale::Chile,        QLocale::Colombia, QLocale::Venezuela,  QLocale::Guatemala,
        QLocale::CostaRica,    QLocale::Panama,   QLocale::ElSalvador, QLocale::DominicanRepublic,
        QLocale::Philippines};
    const bool letter = std::find(kLetterCountries.begin(), kLetterCountries.end(),
                                  locale.territory()) != kLetterCountries.end();
    return letter ? print::Letter() : print::A4();
}

std::optional<print::Paper> PaperOfPageSize(const QPageSize& size) {
    if (!size.isValid())
        return std::nullopt;
    if (size.id() == QPageSize::A4)
        return print::A4();
    if (size.id() == QPageSize::Letter)
        return print::Letter();
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return print::ParsePaper(print::FormatNumber(mm.width()) + "x" +
                             print::FormatNumber(mm.height()) + "mm");
}

print::Paper DefaultPaper() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull())
        if (const std::optional<print::Paper> paper = PaperOfPageSize(printer.defaultPageSize()))
            return *paper;
    return PaperOfLocale(QLocale());
}

QString PaperText(const print::Paper& paper) {
    // ParsePaper names a typed size "100x150 mm"; the field takes it without the space.
    return QString::fromStdString(paper.name).remove(QLatin1Char(' '));
}

} // namespace lumisplit
