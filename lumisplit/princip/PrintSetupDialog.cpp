/*
 * Builds a form whose fields depend on the target: the printer and file targets get a share list,
 * module size, dot gain, marks and title, while the calibration sheet gets a choice of printer or
 * file instead. Last-used values come from QSettings, and Remember writes them back only when
 * accept succeeds. Each field change calls Foresee, which parses the fields through Options and
 * shows the caller's foresight text. When output goes to a printer whose paper is known,
 * ShowPrintersPaper shows that paper in a disabled combo and restores the user's choice when
 * output turns away from the printer.
 */
#include "princip/PrintSetupDialog.h"

#include "base/Limits.h"
#include "princip/DefaultPaper.h"
#include "princip/LocalFiles.h"
#include "shell/Interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace lumisplit {

namespace {

constexpr int kDefaultDpi = 600;

// Where the choices of the last run are kept: named outright, so that they
// stay ours whatever names the application was given.
const QString kSettingsOwner = QString::fromLatin1(kApplicationName);
const QString kPaperKey = QStringLiteral("print/paper");
const QString kDpiKey = QStringLiteral("print/dpi");
const QString kModuleKey = QStringLiteral("print/module");
const QString kDotGainKey = QStringLiteral("print/dotGain");
const QString kMarksKey = QStringLiteral("print/marks");

// kCalibration falls through to the last return, so every target has a title.
QString TitleOf(CPrintSetupDialog::Target target) {
    switch (target) {
    case CPrintSetupDialog::Target::kPrinter:
        return QStringLiteral("Print shares");
    case CPrintSetupDialog::Target::kFile:
        return QStringLiteral("Export shares for printing");
    case CPrintSetupDialog::Target::kCalibration:
        break;
    }
    return QStringLiteral("Print calibration sheet");
}

// Widens the edit until its hint shows whole: the hint says what an empty
// field means. Measured as Qt sizes an edit: the text, its margins, the frame.
void ShowHintWhole(QLineEdit& edit) {
    constexpr int kTextMargins = 2 * 2 + 1; // Qt's own each side, and the cursor
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    // The hint's width plus margins, one line high, is handed to the style so that the frame it
    // adds is counted too.
    const QSize text(edit.fontMetrics().horizontalAdvance(edit.placeholderText()) + kTextMargins,
                     edit.fontMetrics().height());
    edit.setMinimumWidth(
        edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, &edit).width());
}

} // namespace

CPrintSetupDialog::CPrintSetupDialog(CInteraction& interaction, const QStringList& shares,
                                     Target target, Foresight foresight, QWidget* parent)
    : QDialog(parent), m_interaction(interaction), m_target(target),
      m_foresight(std::move(foresight)) {
    setWindowTitle(TitleOf(target));
    // Only read here; the same organisation and application names let Remember write back to the
    // same store.
    const QSettings settings(kSettingsOwner, kSettingsOwner);
    auto* form = new QFormLayout;
    // Share files, module, dot gain, marks and title exist only for the printer and file targets;
    // the calibration target leaves those pointers null, and other members test them.
    const bool sharesAsked = target != Target::kCalibration;
    if (sharesAsked) {
        m_pShares = new QPlainTextEdit(shares.join('\n'));
        m_pShares->setObjectName(QStringLiteral("shares"));
        auto* choose = new QPushButton(QStringLiteral("Choose files..."));
        choose->setObjectName(QStringLiteral("choose"));
        connect(choose, &QPushButton::clicked, this, &CPrintSetupDialog::ChooseFiles);
        form->addRow(QStringLiteral("Share files (one per line):"), m_pShares);
        form->addRow(QString(), choose);
        m_pModule = new QLineEdit(settings.value(kModuleKey).toString());
        m_pModule->setObjectName(QStringLiteral("module"));
        m_pModule->setPlaceholderText(
            QStringLiteral("empty: the largest that fits the paper, at most %1")
                .arg(QString::fromStdString(print::FormatMillimetres(print::kDefaultModuleMm))));
        ShowHintWhole(*m_pModule);
        form->addRow(QStringLiteral("Module size (mm, in or dots):"), m_pModule);
        // With nothing stored, dot gain starts at 0mm rather than empty.
        m_pDotGain = new QLineEdit(settings.value(kDotGainKey, QStringLiteral("0mm")).toString());
        m_pDotGain->setObjectName(QStringLiteral("dotGain"));
        form->addRow(QStringLiteral("Dot gain per side:"), m_pDotGain);
    }
    m_pDpi = new QSpinBox;
    m_pDpi->setObjectName(QStringLiteral("dpi"));
    m_pDpi->setRange(print::kMinDpi, print::kMaxDpi);
    // A stored dpi outside the range is clamped by the spin box; nothing stored gives 600.
    m_pDpi->setValue(settings.value(kDpiKey, kDefaultDpi).toInt());
    m_pPaper = new QComboBox;
    m_pPaper->setObjectName(QStringLiteral("paper"));
    m_pPaper->setEditable(true); // a size such as 100x150mm may be typed
    m_pPaper->addItems({QStringLiteral("A4"), QStringLiteral("Letter")});
    m_pPaper->setCurrentText(settings.contains(kPaperKey)
                                 ? settings.value(kPaperKey).toString()
                                 : PaperText(DefaultPaper())); // asks the printer only now
    form->addRow(QStringLiteral("Printer resolution (dpi):"), m_pDpi);
    form->addRow(QStringLiteral("Paper:"), m_pPaper);
    if (sharesAsked) {
        m_pMarks = new QCheckBox(QStringLiteral("Registration marks"));
        m_pMarks->setObjectName(QStringLiteral("marks"));
        // Registration marks are on unless a run turned them off.
        m_pMarks->setChecked(settings.value(kMarksKey, true).toBool());
        form->addRow(QString(), m_pMarks);
        m_pTitle = new QLineEdit;
        m_pTitle->setObjectName(QStringLiteral("title"));
        form->addRow(QStringLiteral("Title:"), m_pTitle);
    } else {
        m_pSendTo = new QComboBox;
        m_pSendTo->setObjectName(QStringLiteral("sendTo"));
        m_pSendTo->addItems({QStringLiteral("The printer, with a preview"),
                             QStringLiteral("A file: PDF, SVG or PNG")});
        form->addRow(QStringLiteral("Send to:"), m_pSendTo);
    }
    m_pPrintedSize = new QLabel;
    m_pPrintedSize->setObjectName(QStringLiteral("printedSize"));
    m_pPrintedSize->setWordWrap(true);
    m_pError = new QLabel;
    m_pError->setObjectName(QStringLiteral("error"));
    m_pError->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPrintSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPrintSetupDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Print at 100 %, never \"fit to page\".")));
    layout->addWidget(m_pPrintedSize);
    layout->addWidget(m_pError);
    layout->addWidget(buttons);

    // Every field that changes what is printed says so at once.
    connect(m_pDpi, &QSpinBox::valueChanged, this, &CPrintSetupDialog::Foresee);
    connect(m_pPaper, &QComboBox::currentTextChanged, this, &CPrintSetupDialog::Foresee);
    if (sharesAsked) {
        connect(m_pShares, &QPlainTextEdit::textChanged, this, &CPrintSetupDialog::Foresee);
        connect(m_pModule, &QLineEdit::textChanged, this, &CPrintSetupDialog::Foresee);
        connect(m_pDotGain, &QLineEdit::textChanged, this, &CPrintSetupDialog::Foresee);
        connect(m_pMarks, &QCheckBox::toggled, this, &CPrintSetupDialog::Foresee);
    }
    // Read once; when it yields nothing, ShowPrintersPaper returns at once and the paper combo
    // stays editable.
    m_printerPaper = PrinterPaper();
    if (m_pSendTo)
        connect(m_pSendTo, &QComboBox::currentIndexChanged, this,
                &CPrintSetupDialog::ShowPrintersPaper);
    // Called before the first Foresee, so the first preview uses the paper the combo will actually
    // show.
    ShowPrintersPaper();
    Foresee();
    // With the shares given, Enter takes the settings shown; the list would
    // take it as a new line.
    if (!m_pShares || !m_pShares->toPlainText().isEmpty())
        buttons->button(QDialogButtonBox::Ok)->setFocus();
}

bool CPrintSetupDialog::ToPrinter() const {
    // True for the printer target and for calibration sent to the printer, never for the file
    // target; m_pSendTo exists only for calibration, the only case that reads it.
    return m_target == Target::kPrinter ||
           (m_target == Target::kCalibration && m_pSendTo->currentIndex() == 0);
}

void CPrintSetupDialog::ShowPrintersPaper() {
    if (!m_printerPaper)
        return;
    const bool printer = ToPrinter();
    // The combo's enabled state records which paper it shows, with enabled meaning the user's.
    // Switching to the printer saves the user's text first and switching back restores it, so a
    // repeated call in the same mode changes nothing.
    if (printer && m_pPaper->isEnabled()) {
        m_strChosenPaper = m_pPaper->currentText();
        m_pPaper->setCurrentText(PaperText(*m_printerPaper));
        m_pPaper->setToolTip(QStringLiteral("The paper the printer holds"));
    } else if (!printer && !m_pPaper->isEnabled()) {
        m_pPaper->setCurrentText(m_strChosenPaper);
        m_pPaper->setToolTip(QString());
    }
    m_pPaper->setEnabled(!printer);
}

void CPrintSetupDialog::ChooseFiles() {
    // One file after another, as the stacking lab asks them: Cancel ends the list.
    QStringList files;
    // Each question starts from the file chosen before, at first from the list's first line.
    QString previous = Files().value(0);
    // At most kMaxParticipants questions; cancelling the first one leaves the list as it was.
    for (int p = 0; p < kMaxParticipants; ++p) {
        const std::optional<QString> path = m_interaction.AskFile(
            this,
            OpenFileRequest(QStringLiteral("Share %1 (Cancel when all are chosen)").arg(p + 1),
                            QStringLiteral("Shares(*.bmp *.png);;All Files(*.*)"), previous));
        if (!path)
            break;
        files << *path;
        previous = *path;
    }
    if (!files.isEmpty())
        m_pShares->setPlainText(files.join('\n'));
}

QStringList CPrintSetupDialog::Files() const {
    QStringList files;
    // Blank lines are dropped and each kept line is trimmed; without a share field the list is
    // empty.
    if (m_pShares)
        for (const QString& line : m_pShares->toPlainText().split('\n'))
            if (!line.trimmed().isEmpty())
                files << line.trimmed();
    return files;
}

// Expects error to be empty on entry, since a non-empty one makes it return nothing. An empty
// module field is no error, whatever ParseLength makes of it, but a non-empty one must parse. The
// module error is reported before the dot gain error, and only one at a time.
std::optional<print::PrintOptions> CPrintSetupDialog::Options(QString& error) const {
    print::PrintOptions options;
    const QString sizeHelp = QStringLiteral(" is not a size: a number followed by mm, in or dots.");
    if (m_pModule) {
        const QString moduleText = m_pModule->text().trimmed();
        options.module = print::ParseLength(moduleText.toStdString());
        const auto gain = print::ParseLength(m_pDotGain->text().trimmed().toStdString());
        if (!moduleText.isEmpty() && !options.module)
            error = QStringLiteral("The module size") + sizeHelp;
        else if (!gain)
            error = QStringLiteral("The dot gain") + sizeHelp;
        else
            options.dotGain = *gain;
        options.marks = m_pMarks->isChecked();
    }
    if (!error.isEmpty())
        return std::nullopt;
    // The paper is checked only after the share fields pass, so only the first fault is named.
    const auto paper = print::ParsePaper(m_pPaper->currentText().trimmed().toStdString());
    if (!paper) {
        error = QStringLiteral("The paper is A4, Letter or a size such as 100x150mm.");
        return std::nullopt;
    }
    options.paper = *paper;
    options.dpi = m_pDpi->value();
    return options;
}

void CPrintSetupDialog::Foresee() {
    QString error;
    const std::optional<print::PrintOptions> options = Options(error);
    // Parse errors are not shown while typing: the size text is only cleared, and the error label
    // changes only in accept.
    m_pPrintedSize->setText(options && m_foresight ? m_foresight(Files(), *options) : QString());
}

void CPrintSetupDialog::Remember() const {
    QSettings settings(kSettingsOwner, kSettingsOwner);
    if (m_pPaper->isEnabled()) // the printer's paper is the printer's to say
        settings.setValue(kPaperKey, m_pPaper->currentText().trimmed());
    settings.setValue(kDpiKey, m_pDpi->value());
    if (m_pModule) {
        settings.setValue(kModuleKey, m_pModule->text().trimmed());
        settings.setValue(kDotGainKey, m_pDotGain->text().trimmed());
        settings.setValue(kMarksKey, m_pMarks->isChecked());
    }
}

void CPrintSetupDialog::accept() {
    const QStringList files = Files();
    QString error;
    // Calibration may have no files; its Files list is always empty because it has no share field.
    if (m_target != Target::kCalibration && files.isEmpty())
        error = QStringLiteral("Name at least one share file.");
    else if (files.size() > kMaxParticipants)
        error = QStringLiteral("A set has at most %1 shares.").arg(kMaxParticipants);
    std::optional<print::PrintOptions> options;
    if (error.isEmpty())
        options = Options(error);
    // Cleared when all is well; on any error the dialog stays open showing the message.
    m_pError->setText(error);
    if (!error.isEmpty())
        return;
    m_shareFiles = files;
    m_options = *options; // an empty module: the largest that fits
    m_strTitle = m_pTitle ? m_pTitle->text() : QString();
    m_bToPrinter = !m_pSendTo || m_pSendTo->currentIndex() == 0;
    // Saved only once accepted, so a cancelled dialog leaves the last run's choices in place.
    Remember();
    QDialog::accept();
}

} // namespace lumisplit
