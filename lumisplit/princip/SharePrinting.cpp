#include "princip/SharePrinting.h"

#include "princip/LocalFiles.h"
#include "princip/PrintSetupDialog.h"
#include "print/Render.h"
#include "print/SetId.h"
#include "random/RandomSource.h"
#include "shell/Interaction.h"
#include "shell/MessageSink.h"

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

std::optional<CSharePrinting::Run> CSharePrinting::Load(const Choice& choice) {
    const CMessageSink sink(m_interaction, &m_owner);
    Run run;
    run.shares.reserve(static_cast<std::size_t>(choice.files.size()));
    for (const QString& file : choice.files) {
        CBmpImage& share = run.shares.emplace_back(LocalName(file));
        if (!share.Read())
            return std::nullopt;
        if (share.Width() == 0 || share.Height() == 0) {
            Report(Failure::kPrintNoPixels, {share.m_strFileName});
            return std::nullopt;
        }
    }
    const int count = static_cast<int>(run.shares.size());
    // The scheme is known only for the set Encrypt wrote.
    const QString scheme = choice.files == m_lastSet && !m_strLastScheme.isEmpty()
                               ? m_strLastScheme
                               : QStringLiteral("(?,%1)").arg(count);
    SystemRandom random;
    const std::string setId = print::NewSetId(random);
    for (int i = 0; i < count; ++i)
        run.labels.push_back({i + 1, count, scheme.toStdString(), setId, choice.title.toStdString(),
                              QFileInfo(choice.files[i]).fileName().toStdString()});
    return run;
}

bool CSharePrinting::PlanRun(Run& run, const print::PrintOptions& options) {
    const CMessageSink sink(m_interaction, &m_owner);
    int columns = 0, rows = 0;
    for (const CBmpImage& share : run.shares) {
        columns = std::max(columns, share.Width());
        rows = std::max(rows, share.Height());
    }
    const std::size_t count = run.shares.size();
    const std::string what = std::to_string(count) + (count == 1 ? " share of " : " shares of ") +
                             std::to_string(columns) + " x " + std::to_string(rows) + " pixels";
    std::optional<print::SheetPlan> plan = print::PlanSheets(columns, rows, options, what);
    if (plan)
        run.plan = *plan;
    return plan.has_value();
}

void CSharePrinting::PaintRun(const Run& run, QPainter& painter,
                              const std::function<void()>& newPage) {
    for (std::size_t i = 0; i < run.shares.size(); ++i) {
        if (i != 0)
            newPage();
        const print::Page page = print::SharePage(run.plan, run.shares[i], run.labels[i]);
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
    std::optional<Run> run = Load(*choice);
    if (!run)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true); // the layout keeps its own margins, from the paper's edge
    QPrintPreviewDialog preview(&printer, &m_owner);
    // Drawn again for the preview and for the printer, always from the same
    // shares and set id, at the resolution and paper of the device.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this, &choice, &run](QPrinter* device) {
                         print::PrintOptions options = choice->options;
                         options.dpi = device->resolution();
                         const QPageLayout layout = device->pageLayout();
                         const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
                         options.paper = {"the printer's paper", paper.width(), paper.height(),
                                          layout.pageSize().id() == QPageSize::Letter};
                         if (!PlanRun(*run, options))
                             return;
                         QPainter painter(device);
                         PaintRun(*run, painter, [device] { device->newPage(); });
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
    std::optional<Run> run = Load(*choice);
    if (!run || !PlanRun(*run, choice->options))
        return;
    const CMessageSink sink(m_interaction, &m_owner);
    const print::PrintFormat format = *print::FormatOfPath(output);
    const int count = static_cast<int>(run->shares.size());
    if (!print::WritePages(output, format, count, true, [&run](int index) {
            return print::SharePage(run->plan, run->shares[index], run->labels[index]);
        }))
        return;
    QStringList written;
    for (const std::string& file : print::OutputPaths(output, format, count, true))
        written << QFile::decodeName(file.c_str());
    m_interaction.ShowMessage(&m_owner, QStringLiteral("Written:\n") + written.join('\n') +
                                            QStringLiteral("\n\nPrint at 100 %, never \"fit "
                                                           "to page\"."));
}

} // namespace lumisplit
