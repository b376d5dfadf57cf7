#pragma once
// The main window's print commands: "Print shares..." (the printer's own
// dialog with a preview, drawing the sheets at the printer's resolution),
// "Export shares for printing..." (PDF, SVG or PNG files) and "Print
// calibration sheet..." (to either). All lay out their sheets exactly as
// lumisplit-cli print does, and say afterwards what became of them: in a
// message when they went out, to the main window's status bar when not.

#include "imaging/BmpImage.h"
#include "jobs/PrintJob.h"
#include "princip/CommandStops.h"
#include "princip/PrintSetupDialog.h"
#include "print/PageLayout.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace lumisplit {

class CInteraction;

class CSharePrinting {
public:
    CSharePrinting(CInteraction& interaction, QWidget& owner);

    // The share set that Encrypt has just written (absolute paths) and its scheme.
    void SetLastSet(const QStringList& paths, const QString& scheme);

    // Each answers how it stopped when nothing was printed or written
    // (a refusal has been shown); nothing when the sheets went out.
    std::optional<CommandStop> PrintShares();
    std::optional<CommandStop> ExportShares();
    std::optional<CommandStop> PrintCalibration();

    // Draws every planned sheet on painter's device, one page each, at the
    // plan's resolution in device pixels; newPage starts every page after the first.
    static void PaintSheets(const jobs::PlannedSheets& sheets, const std::vector<CBmpImage>& shares,
                            QPainter& painter, const std::function<void()>& newPage);
    static void PaintPage(const print::Page& page, QPainter& painter);

private:
    struct Choice {
        QStringList files;
        print::PrintOptions options;
        QString title;
    };
    // Share files read once for as long as the options dialog asks about them.
    struct Reading {
        QStringList files;
        std::optional<jobs::SharesToPrint> read;
        std::optional<Fault> refusal;
        jobs::JobEnd notes;
    };
    std::optional<Choice> Ask(CPrintSetupDialog::Target target);
    Reading& ReadOnce(const QStringList& files);
    QString ForeseeShares(const QStringList& files, const print::PrintOptions& options);
    // The chosen files read, with their labels; failures are shown.
    std::optional<jobs::SharesToPrint> Load(const Choice& choice);
    // The file to export to, a PDF when its name gives no format.
    std::optional<std::string> AskOutput(const QString& title, const QString& filter);

    // Draws on the device at its own resolution and paper; false when the
    // sheets cannot be laid out there (the refusal shown).
    using DrawOn = std::function<bool(QPrinter& device, const print::PrintOptions& options)>;
    // The printer's preview of `sheets` sheets, then what became of them.
    std::optional<CommandStop> PrintThroughPreview(const print::PrintOptions& chosen,
                                                   const QString& title, const QString& document,
                                                   int sheets, const DrawOn& draw);

    CInteraction& m_interaction;
    QWidget& m_owner;
    QStringList m_lastSet;
    QString m_strLastScheme;
    std::optional<Reading> m_reading;
};

} // namespace lumisplit
