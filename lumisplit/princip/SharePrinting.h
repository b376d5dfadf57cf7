#pragma once
// The main window's print commands: "Print shares..." (the printer's own
// dialog with a preview, drawing the sheets at the printer's resolution) and
// "Export shares for printing..." (PDF, SVG or PNG files). Both lay out the
// last share set, or the files the user names, exactly as lumisplit-cli print.

#include "imaging/BmpImage.h"
#include "jobs/PrintJob.h"
#include "print/PageLayout.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QWidget;

namespace lumisplit {

class CInteraction;

class CSharePrinting {
public:
    CSharePrinting(CInteraction& interaction, QWidget& owner);

    // The share set that Encrypt has just written (absolute paths) and its scheme.
    void SetLastSet(const QStringList& paths, const QString& scheme);

    void OnPrintShares();
    void OnExportShares();

    // Draws every planned sheet on painter's device, one page each, at the
    // plan's resolution in device pixels; newPage starts every page after the first.
    static void PaintSheets(const jobs::PlannedSheets& sheets, const std::vector<CBmpImage>& shares,
                            QPainter& painter, const std::function<void()>& newPage);

private:
    struct Choice {
        QStringList files;
        print::PrintOptions options;
        QString title;
    };
    std::optional<Choice> Ask(bool forPrinter);
    // The chosen files read, with their labels; failures are shown.
    std::optional<jobs::SharesToPrint> Load(const Choice& choice);

    CInteraction& m_interaction;
    QWidget& m_owner;
    QStringList m_lastSet;
    QString m_strLastScheme;
};

} // namespace lumisplit
