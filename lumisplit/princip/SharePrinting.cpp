#include "princip/SharePrinting.h"

#include "princip/DesktopHost.h"
#include "princip/LocalFiles.h"
#include "princip/PrintSetupDialog.h"
#include "print/Render.h"
#include "shell/FaultMessage.h"
#include "shell/Interaction.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace lumisplit {

CSharePrinting::CSharePrinting(CInteraction& interaction, QWidget& owner)
    : m_interaction(interaction), m_owner(owner) {}

void CSharePrinting::SetLastSet(const QStringList& paths, const QString& scheme) {
    m_lastSet = paths;
    m_strLastScheme = scheme;
}

std::optional<CSharePrinting::Choice> CSharePrinting::Ask(bool forPrinter) {
    CPrintSetupDialog dialog(m_lastSet,
                             forPrinter ? CPrintSetupDialog::Target::kPrinter
                                        : CPrintSetupDialog::Target::kFile,
                             &m_owner);
    if (!m_interaction.RunDialog(dialog))
        return std::nullopt;
    return Choice{dialog.m_shareFiles, dialog.m_options, dialog.m_strTitle};
}

std::optional<jobs::SharesToPrint> CSharePrinting::Load(const Choice& choice) {
    std::vector<std::string> files;
    for (const QString& file : choice.files)
        files.push_back(LocalName(file));
    // The scheme is known only for the set Encrypt wrote.
    std::optional<std::string> scheme;
    if (choice.files == m_lastSet && !m_strLastScheme.isEmpty())
        scheme = m_strLastScheme.toStdString();
    jobs::JobEnd notes;
    Result<jobs::SharesToPrint> read = jobs::ReadSharesToPrint(files, scheme, notes);
    ShowJobEnd(m_interaction, &m_owner, notes);
    if (ShownIfRefused(m_interaction, &m_owner, read))
        return std::nullopt;
    return std::move(*read);
}

void CSharePrinting::PaintSheets(const jobs::PlannedSheets& sheets,
                                 const std::vector<CBmpImage>& shares, QPainter& painter,
                                 const std::function<void()>& newPage) {
    for (std::size_t i = 0; i < shares.size(); ++i) {
        if (i != 0)
            newPage();
        const print::Page page = print::SharePage(sheets.plan, shares[i], sheets.labels[i]);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const auto* list : {&page.modules, &page.rules})
            for (const print::DotRect& r : *list)
                painter.fillRect(QRectF(r.x, r.y, r.width, r.height), Qt::black);
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (const print::Mark& mark : page.marks) {
            painter.setPen(QPen(Qt::black, mark.lineWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPointF(mark.x, mark.y), mark.radius, mark.radius);
            painter.drawLine(QPointF(mark.x - mark.arm, mark.y),
                             QPointF(mark.x + mark.arm, mark.y));
            painter.drawLine(QPointF(mark.x, mark.y - mark.arm),
                             QPointF(mark.x, mark.y + mark.arm));
        }
        for (const print::TextLine& line : page.texts) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(std::max(1, static_cast<int>(line.size)));
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(line.x, line.y), QString::fromStdString(line.text));
        }
    }
}

void CSharePrinting::OnPrintShares() {
    const std::optional<Choice> choice = Ask(true);
    if (!choice)
        return;
    const std::optional<jobs::SharesToPrint> read = Load(*choice);
    if (!read)
        return;
    // Planned on the paper and resolution chosen before any preview: a set
    // that cannot be printed is refused here, not shown as empty pages.
    const Result<jobs::PlannedSheets> sheets =
        jobs::PlanSheetsOf(*read, {choice->options, choice->title.toStdString()}, {});
    if (ShownIfRefused(m_interaction, &m_owner, sheets))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true); // the layout keeps its own margins, from the paper's edge
    printer.setResolution(choice->options.dpi);
    const print::Paper& paper = choice->options.paper;
    printer.setPageSize(QPageSize(QSizeF(paper.widthMm, paper.heightMm), QPageSize::Millimeter,
                                  QString::fromStdString(paper.name), QPageSize::ExactMatch));
    printer.setDocName(QStringLiteral("Lumisplit shares"));
    QPrintPreviewDialog preview(&printer, &m_owner);
    preview.setWindowTitle(QStringLiteral("Print shares: ") +
                           QString::fromStdString(print::PrintedSize(sheets->plan)));
    // Drawn again for the preview and for the printer, always from the same
    // shares and set id, at the resolution and paper of the device (which
    // the preview's page setup may change).
    QObject::connect(
        &preview, &QPrintPreviewDialog::paintRequested, &preview,
        [this, &choice, &read](QPrinter* device) {
            print::PrintOptions options = choice->options;
            options.dpi = device->resolution();
            const QPageLayout layout = device->pageLayout();
            const QRectF area = layout.fullRect(QPageLayout::Millimeter);
            options.paper = {layout.pageSize().name().toStdString(), area.width(), area.height(),
                             layout.pageSize().id() == QPageSize::Letter};
            const Result<jobs::PlannedSheets> planned =
                jobs::PlanSheetsOf(*read, {options, choice->title.toStdString()}, {});
            if (ShownIfRefused(m_interaction, &m_owner, planned))
                return;
            QPainter painter(device);
            PaintSheets(*planned, read->shares, painter, [device] { device->newPage(); });
        });
    m_interaction.RunDialog(preview);
}

void CSharePrinting::OnExportShares() {
    const std::optional<Choice> choice = Ask(false);
    if (!choice)
        return;
    FileRequest request;
    request.kind = FileRequest::Kind::Save;
    request.title = QStringLiteral("Export shares for printing");
    request.filter = QStringLiteral("PDF (*.pdf);;SVG, one file per share (*.svg);;"
                                    "PNG, one file per share (*.png)");
    request.mustExist = false;
    request.confirmOverwrite = true;
    std::optional<QString> path = m_interaction.AskFile(&m_owner, request);
    if (!path)
        return;
    std::string output = LocalName(*path);
    if (!print::FormatOfPath(output))
        output += ".pdf";
    const std::optional<jobs::SharesToPrint> read = Load(*choice);
    if (!read)
        return;
    const Result<jobs::PlannedSheets> sheets =
        jobs::PlanSheetsOf(*read, {choice->options, choice->title.toStdString()}, output);
    if (ShownIfRefused(m_interaction, &m_owner, sheets))
        return;
    for (const Fault& note : sheets->notes)
        ShowFault(m_interaction, &m_owner, note);
    const Result<std::vector<std::string>> files = jobs::WriteSheetsOf(*read, *sheets, output);
    if (ShownIfRefused(m_interaction, &m_owner, files))
        return;
    QStringList written;
    for (const std::string& file : *files)
        written << QFile::decodeName(file.c_str());
    m_interaction.ShowMessage(
        &m_owner, QStringLiteral("Written:\n") + written.join('\n') + QStringLiteral("\n\n") +
                      QString::fromStdString(print::PrintedSize(sheets->plan)) +
                      QStringLiteral("\nPrint at 100 %, never \"fit "
                                     "to page\"."));
}

} // namespace lumisplit
