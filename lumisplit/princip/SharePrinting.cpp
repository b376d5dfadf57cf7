/*
 * Prints and exports share sets and the calibration sheet. Ask runs the setup dialog, whose
 * preview line comes from ForeseeShares, and ForeseeShares reads files through the ReadOnce cache.
 * Load then takes the chosen files from that cache, shows their notes or refusal, and empties it.
 * PrintShares plans the sheets and hands a drawing function to PrintThroughPreview, which runs it
 * again for each device page setup. ExportShares writes files instead. SetLastSet records the set
 * Encrypt wrote, so that its scheme goes along when that same set is read. Each command answers
 * nothing when it went through, or a CommandStop naming print or export and whether it was
 * cancelled or failed.
 */
#include "princip/SharePrinting.h"

#include "princip/DesktopHost.h"
#include "princip/LocalFiles.h"
#include "print/OutputFiles.h"
#include "shell/FaultMessage.h"
#include "shell/Interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace lumisplit {

namespace {

// Ends the message of both export commands, after the printed size.
const QString kHundredPercent = QStringLiteral("Print at 100 %, never \"fit to page\".");

// Stops returned to the frame; nothing returned means the command went through.
constexpr CommandStop kPrintCancelled{Command::kPrint, Ending::kCancelled};
constexpr CommandStop kPrintFailed{Command::kPrint, Ending::kFailed};
constexpr CommandStop kExportCancelled{Command::kExport, Ending::kCancelled};
constexpr CommandStop kExportFailed{Command::kExport, Ending::kFailed};

// Example: 1 gives "1 sheet", 3 gives "3 sheets".
QString SheetCount(int sheets) {
    return sheets == 1 ? QStringLiteral("1 sheet") : QStringLiteral("%1 sheets").arg(sheets);
}

// Decodes each local file name back to a QString and puts one per line, for the "Written:"
// message.
QString Written(const std::vector<std::string>& files) {
    QStringList written;
    for (const std::string& file : files)
        written << QFile::decodeName(file.c_str());
    return written.join('\n');
}

} // namespace

CSharePrinting::CSharePrinting(CInteraction& interaction, QWidget& owner)
    : m_interaction(interaction), m_owner(owner) {}

// ReadOnce compares against this list, and only an exactly equal list, in the same order, gets the
// scheme.
void CSharePrinting::SetLastSet(const QStringList& paths, const QString& scheme) {
    m_lastSet = paths;
    m_strLastScheme = scheme;
}

// Answers nothing when RunDialog reports the dialog was not accepted; otherwise answers the files,
// options and title the dialog holds.
std::optional<CSharePrinting::Choice> CSharePrinting::Ask(CPrintSetupDialog::Target target) {
    // Without this reset, a read cached by an earlier run could be shown for files edited on disk
    // since then.
    m_reading.reset(); // the files may have changed since the last run
    CPrintSetupDialog dialog(
        m_interaction, m_lastSet, target,
        [this](const QStringList& files, const print::PrintOptions& options) {
            // The dialog calls this for its preview line; since it goes through ReadOnce, asking
            // again with the same files reads nothing anew.
            return ForeseeShares(files, options);
        },
        &m_owner);
    if (!m_interaction.RunDialog(dialog))
        return std::nullopt;
    return Choice{dialog.m_shareFiles, dialog.m_options, dialog.m_strTitle};
}

// One cached reading, keyed on the exact file list; a different list replaces it. A refusal is
// cached as well as a successful read, so a refused set is not reread until the cache is reset.
CSharePrinting::Reading& CSharePrinting::ReadOnce(const QStringList& files) {
    if (m_reading && m_reading->files == files)
        return *m_reading;
    m_reading.emplace();
    m_reading->files = files;
    std::vector<std::string> names;
    for (const QString& file : files)
        names.push_back(LocalName(file));
    // The scheme is known only for the set Encrypt wrote.
    std::optional<std::string> scheme;
    if (files == m_lastSet && !m_strLastScheme.isEmpty())
        scheme = m_strLastScheme.toStdString();
    // The notes are gathered into the cached reading whether or not the read succeeds; Load shows
    // them.
    Result<jobs::SharesToPrint> read = jobs::ReadSharesToPrint(names, scheme, m_reading->notes);
    if (read)
        m_reading->read = std::move(*read);
    else
        m_reading->refusal = read.fault();
    return *m_reading;
}

// Answers empty text for no files, a fault's text when reading or planning refuses, and otherwise
// "N sheets: size". Example: two files give "2 sheets: " followed by the printed size.
QString CSharePrinting::ForeseeShares(const QStringList& files,
                                      const print::PrintOptions& options) {
    if (files.isEmpty())
        return {};
    const Reading& reading = ReadOnce(files);
    if (reading.refusal)
        return FaultText(*reading.refusal, Language::kEnglish);
    // Planned with no title and no output path, only to measure the sheets.
    const Result<jobs::PlannedSheets> sheets = jobs::PlanSheetsOf(*reading.read, {options, {}}, {});
    if (!sheets)
        return FaultText(sheets.fault(), Language::kEnglish);
    // One sheet per file, matching PaintSheets, which starts a page for each share.
    return QStringLiteral("%1: %2").arg(SheetCount(static_cast<int>(files.size())),
                                        QString::fromStdString(print::PrintedSize(sheets->plan)));
}

// A successful cached read is reused; a cached refusal is dropped and the files are read again.
// The cache is emptied afterwards, so the next command reads afresh.
std::optional<jobs::SharesToPrint> CSharePrinting::Load(const Choice& choice) {
    if (m_reading && m_reading->refusal)
        m_reading.reset(); // the user may have mended the file since the dialog read it
    Reading& reading = ReadOnce(choice.files);
    ShowJobEnd(m_interaction, &m_owner, reading.notes);
    // Moved out before the reset below destroys the reading.
    std::optional<jobs::SharesToPrint> read = std::move(reading.read);
    const std::optional<Fault> refusal = reading.refusal;
    m_reading.reset();
    if (refusal)
        ShowFault(m_interaction, &m_owner, *refusal);
    return read;
}

// Draws a planned page in the painter's units: filled rectangles, then register marks, then text,
// all in black.
void CSharePrinting::PaintPage(const print::Page& page, QPainter& painter) {
    // Without antialiasing the filled rectangles are not blended with grey at their edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const auto* list : {&page.modules, &page.rules})
        for (const print::DotRect& r : *list)
            painter.fillRect(QRectF(r.x, r.y, r.width, r.height), Qt::black);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const print::Mark& mark : page.marks) {
        painter.setPen(QPen(Qt::black, mark.lineWidth));
        painter.setBrush(Qt::NoBrush);
        // Each mark is a circle with a cross through its centre, reaching arm units to each side.
        painter.drawEllipse(QPointF(mark.x, mark.y), mark.radius, mark.radius);
        painter.drawLine(QPointF(mark.x - mark.arm, mark.y), QPointF(mark.x + mark.arm, mark.y));
        painter.drawLine(QPointF(mark.x, mark.y - mark.arm), QPointF(mark.x, mark.y + mark.arm));
    }
    for (const print::TextLine& line : page.texts) {
        QFont font(QStringLiteral("DejaVu Sans"));
        // A size below 1 truncates to 0; it is raised to 1 so the font keeps a positive pixel
        // size. Example: 0.4 becomes 1.
        font.setPixelSize(std::max(1, static_cast<int>(line.size)));
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(line.x, line.y), QString::fromStdString(line.text));
    }
}

// Puts each share on its own page, calling newPage before every share but the first. Labels are
// indexed alongside the shares, so they need at least as many entries.
void CSharePrinting::PaintSheets(const jobs::PlannedSheets& sheets,
                                 const std::vector<CBmpImage>& shares, QPainter& painter,
                                 const std::function<void()>& newPage) {
    for (std::size_t i = 0; i < shares.size(); ++i) {
        if (i != 0)
            newPage();
        PaintPage(print::SharePage(sheets.plan, shares[i], sheets.labels[i]), painter);
    }
}

std::optional<CommandStop> CSharePrinting::PrintThroughPreview(const print::PrintOptions& chosen,
                                                               const QString& title,
                                                               const QString& document, int sheets,
                                                               const DrawOn& draw) {
    QPrinter printer(QPrinter::HighResolution);
    // Also keeps the drawing in the page's full coordinates, so planned positions are measured
    // from the paper's corner.
    printer.setFullPage(true); // the layout keeps its own margins, from the paper's edge
    printer.setResolution(chosen.dpi);
    const print::Paper& paper = chosen.paper;
    // The chosen paper becomes an exact custom size in millimetres, so the printer does not
    // substitute a nearby standard size.
    printer.setPageSize(QPageSize(QSizeF(paper.widthMm, paper.heightMm), QPageSize::Millimeter,
                                  QString::fromStdString(paper.name), QPageSize::ExactMatch));
    printer.setDocName(document);
    QPrintPreviewDialog preview(&printer, &m_owner);
    preview.setWindowTitle(title);
    // Drawn again for the preview and for the printer, at the resolution and
    // paper of the device (which the preview's page setup may change). The
    // last drawing is the printer's.
    bool drawn = false;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&chosen, &draw, &drawn](QPrinter* device) {
                         // The options are rebuilt from the device each time: its resolution, the
                         // page's full size in millimetres, and the letter flag when the page size
                         // is Letter.
                         print::PrintOptions options = chosen;
                         options.dpi = device->resolution();
                         const QPageLayout layout = device->pageLayout();
                         const QRectF area = layout.fullRect(QPageLayout::Millimeter);
                         options.paper = {layout.pageSize().name().toStdString(), area.width(),
                                          area.height(),
                                          layout.pageSize().id() == QPageSize::Letter};
                         drawn = draw(*device, options);
                     });
    if (!m_interaction.RunDialog(preview)) {
        m_interaction.ShowMessage(&m_owner, QStringLiteral("Printing was cancelled."));
        return kPrintCancelled;
    }
    if (!drawn)
        return kPrintFailed; // the refusal has been shown
    // The message names a PDF file's path, or the printer, or just "the printer" when it has no
    // name.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        m_interaction.ShowMessage(
            &m_owner,
            QStringLiteral("Printed %1 to %2.")
                .arg(SheetCount(sheets), QDir::toNativeSeparators(printer.outputFileName())));
    else if (printer.printerName().isEmpty())
        m_interaction.ShowMessage(
            &m_owner, QStringLiteral("Sent %1 to the printer.").arg(SheetCount(sheets)));
    else
        m_interaction.ShowMessage(&m_owner, QStringLiteral("Sent %1 to the printer %2.")
                                                .arg(SheetCount(sheets), printer.printerName()));
    return std::nullopt;
}

std::optional<CommandStop> CSharePrinting::PrintShares() {
    const std::optional<Choice> choice = Ask(CPrintSetupDialog::Target::kPrinter);
    if (!choice)
        return kPrintCancelled;
    const std::optional<jobs::SharesToPrint> read = Load(*choice);
    if (!read)
        return kPrintFailed;
    // Planned on the paper and resolution chosen before any preview: a set
    // that cannot be printed is refused here, not shown as empty pages.
    const Result<jobs::PlannedSheets> sheets =
        jobs::PlanSheetsOf(*read, {choice->options, choice->title.toStdString()}, {});
    if (ShownIfRefused(m_interaction, &m_owner, sheets))
        return kPrintFailed;
    return PrintThroughPreview(
        choice->options,
        QStringLiteral("Print shares: ") + QString::fromStdString(print::PrintedSize(sheets->plan)),
        // The job is named as the sheets' PDF is: the set, its scheme and shares.
        QString::fromStdString(jobs::DocumentTitle(sheets->labels)),
        static_cast<int>(read->shares.size()),
        [this, &choice, &read](QPrinter& device, const print::PrintOptions& options) {
            const Result<jobs::PlannedSheets> planned =
                jobs::PlanSheetsOf(*read, {options, choice->title.toStdString()}, {});
            if (ShownIfRefused(m_interaction, &m_owner, planned))
                return false;
            QPainter painter(&device);
            PaintSheets(*planned, read->shares, painter, [&device] { device.newPage(); });
            return true;
        });
}

// A name whose format FormatOfPath does not recognise gets ".pdf" appended. Example: "shares"
// becomes "shares.pdf".
std::optional<std::string> CSharePrinting::AskOutput(const QString& title, const QString& filter) {
    FileRequest request;
    request.kind = FileRequest::Kind::Save;
    request.title = title;
    request.filter = filter;
    request.mustExist = false;
    request.confirmOverwrite = true;
    std::optional<QString> path = m_interaction.AskFile(&m_owner, request);
    if (!path)
        return std::nullopt;
    std::string output = LocalName(*path);
    if (!print::FormatOfPath(output))
        output += ".pdf";
    return output;
}

// The output file is asked before the shares are read, so cancelling it touches no share file. The
// planning is given the output path, and its notes are shown without stopping the export.
std::optional<CommandStop> CSharePrinting::ExportShares() {
    const std::optional<Choice> choice = Ask(CPrintSetupDialog::Target::kFile);
    if (!choice)
        return kExportCancelled;
    const std::optional<std::string> output =
        AskOutput(QStringLiteral("Export shares for printing"),
                  QStringLiteral("PDF (*.pdf);;SVG, one file per share (*.svg);;"
                                 "PNG, one file per share (*.png)"));
    if (!output)
        return kExportCancelled;
    const std::optional<jobs::SharesToPrint> read = Load(*choice);
    if (!read)
        return kExportFailed;
    const Result<jobs::PlannedSheets> sheets =
        jobs::PlanSheetsOf(*read, {choice->options, choice->title.toStdString()}, *output);
    if (ShownIfRefused(m_interaction, &m_owner, sheets))
        return kExportFailed;
    for (const Fault& note : sheets->notes)
        ShowFault(m_interaction, &m_owner, note);
    const Result<std::vector<std::string>> files = jobs::WriteSheetsOf(*read, *sheets, *output);
    if (ShownIfRefused(m_interaction, &m_owner, files))
        return kExportFailed; // the sheets are written all or none
    m_interaction.ShowMessage(
        &m_owner, QStringLiteral("Written:\n") + Written(*files) + QStringLiteral("\n\n") +
                      QString::fromStdString(print::PrintedSize(sheets->plan)) +
                      QStringLiteral("\n") + kHundredPercent);
    return std::nullopt;
}

// The setup dialog gets no files; its preview line plans the calibration sheet for the options it
// currently shows.
std::optional<CommandStop> CSharePrinting::PrintCalibration() {
    CPrintSetupDialog dialog(
        m_interaction, {}, CPrintSetupDialog::Target::kCalibration,
        [](const QStringList&, const print::PrintOptions& options) {
            const Result<jobs::CalibrationSheet> sheet =
                jobs::PlanCalibrationSheet(options.dpi, options.paper);
            return sheet ? QStringLiteral("1 sheet: %1")
                               .arg(QString::fromStdString(sheet->printedSize))
                         : FaultText(sheet.fault(), Language::kEnglish);
        },
        &m_owner);
    if (!m_interaction.RunDialog(dialog))
        return kPrintCancelled; // printer or file not chosen yet: the command prints
    const print::PrintOptions& options = dialog.m_options;
    // Planned once before any preview or file dialog, so a paper or resolution that cannot work is
    // refused first, as a print or an export failure depending on the target chosen.
    const Result<jobs::CalibrationSheet> sheet =
        jobs::PlanCalibrationSheet(options.dpi, options.paper);
    if (ShownIfRefused(m_interaction, &m_owner, sheet))
        return dialog.m_bToPrinter ? kPrintFailed : kExportFailed;
    const QString size = QString::fromStdString(sheet->printedSize);
    if (dialog.m_bToPrinter)
        return PrintThroughPreview(options, QStringLiteral("Print calibration sheet: ") + size,
                                   QStringLiteral("Lumisplit calibration sheet"), 1,
                                   [this](QPrinter& device, const print::PrintOptions& on) {
                                       const Result<jobs::CalibrationSheet> planned =
                                           jobs::PlanCalibrationSheet(on.dpi, on.paper);
                                       if (ShownIfRefused(m_interaction, &m_owner, planned))
                                           return false;
                                       QPainter painter(&device);
                                       PaintPage(planned->page, painter);
                                       return true;
                                   });
    // When the target is not the printer, the sheet planned above is written unchanged.
    const std::optional<std::string> output =
        AskOutput(QStringLiteral("Export the calibration sheet"),
                  QStringLiteral("PDF (*.pdf);;SVG (*.svg);;PNG (*.png)"));
    if (!output)
        return kExportCancelled;
    const Result<std::vector<std::string>> files = jobs::WriteCalibrationSheet(*sheet, *output);
    if (ShownIfRefused(m_interaction, &m_owner, files))
        return kExportFailed;
    m_interaction.ShowMessage(&m_owner, QStringLiteral("Written:\n") + Written(*files) +
                                            QStringLiteral("\n\n") + size + QStringLiteral("\n") +
                                            kHundredPercent);
    return std::nullopt;
}

} // namespace lumisplit
