#include "princip/PrintSetupDialog.h"

#include "base/Limits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lumisplit {

namespace {

constexpr int kDefaultDpi = 600;

} // namespace

CPrintSetupDialog::CPrintSetupDialog(const QStringList& shares, Target target, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(target == Target::kPrinter ? QStringLiteral("Print shares")
                                              : QStringLiteral("Export shares for printing"));
    auto* form = new QFormLayout;
    m_pShares = new QPlainTextEdit(shares.join('\n'));
    m_pShares->setObjectName(QStringLiteral("shares"));
    auto* choose = new QPushButton(QStringLiteral("Choose files..."));
    choose->setObjectName(QStringLiteral("choose"));
    connect(choose, &QPushButton::clicked, this, &CPrintSetupDialog::ChooseFiles);
    form->addRow(QStringLiteral("Share files (one per line):"), m_pShares);
    form->addRow(QString(), choose);
    m_pModule = new QLineEdit;
    m_pModule->setObjectName(QStringLiteral("module"));
    m_pModule->setPlaceholderText(
        QStringLiteral("empty: the largest that fits the paper, at most %1")
            .arg(QString::fromStdString(print::FormatMillimetres(print::kDefaultModuleMm))));
    form->addRow(QStringLiteral("Module size (mm, in or dots):"), m_pModule);
    m_pDotGain = new QLineEdit(QStringLiteral("0mm"));
    m_pDotGain->setObjectName(QStringLiteral("dotGain"));
    form->addRow(QStringLiteral("Dot gain per side:"), m_pDotGain);
    m_pDpi = new QSpinBox;
    m_pDpi->setObjectName(QStringLiteral("dpi"));
    m_pDpi->setRange(print::kMinDpi, print::kMaxDpi);
    m_pDpi->setValue(kDefaultDpi);
    m_pPaper = new QComboBox;
    m_pPaper->setObjectName(QStringLiteral("paper"));
    m_pPaper->setEditable(true); // a size such as 100x150mm may be typed
    m_pPaper->addItems({QStringLiteral("A4"), QStringLiteral("Letter")});
    form->addRow(QStringLiteral("Printer resolution (dpi):"), m_pDpi);
    form->addRow(QStringLiteral("Paper:"), m_pPaper);
    m_pMarks = new QCheckBox(QStringLiteral("Registration marks"));
    m_pMarks->setObjectName(QStringLiteral("marks"));
    m_pMarks->setChecked(true);
    form->addRow(QString(), m_pMarks);
    m_pTitle = new QLineEdit;
    m_pTitle->setObjectName(QStringLiteral("title"));
    form->addRow(QStringLiteral("Title:"), m_pTitle);
    m_pError = new QLabel;
    m_pError->setObjectName(QStringLiteral("error"));
    m_pError->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPrintSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPrintSetupDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Print at 100 %, never \"fit to page\".")));
    layout->addWidget(m_pError);
    layout->addWidget(buttons);
}

void CPrintSetupDialog::ChooseFiles() {
    const QStringList files =
        QFileDialog::getOpenFileNames(this, QStringLiteral("Choose the share files"), QString(),
                                      QStringLiteral("Bitmap Files(*.bmp);;All Files(*.*)"));
    if (!files.isEmpty())
        m_pShares->setPlainText(files.join('\n'));
}

void CPrintSetupDialog::accept() {
    QStringList files;
    for (const QString& line : m_pShares->toPlainText().split('\n'))
        if (!line.trimmed().isEmpty())
            files << line.trimmed();
    const QString moduleText = m_pModule->text().trimmed();
    const auto module = print::ParseLength(moduleText.toStdString());
    const auto gain = print::ParseLength(m_pDotGain->text().trimmed().toStdString());
    const auto paper = print::ParsePaper(m_pPaper->currentText().trimmed().toStdString());
    const QString sizeHelp = QStringLiteral(" is not a size: a number followed by mm, in or dots.");
    QString error;
    if (files.isEmpty())
        error = QStringLiteral("Name at least one share file.");
    else if (files.size() > kMaxParticipants)
        error = QStringLiteral("A set has at most %1 shares.").arg(kMaxParticipants);
    else if (!moduleText.isEmpty() && !module)
        error = QStringLiteral("The module size") + sizeHelp;
    else if (!gain)
        error = QStringLiteral("The dot gain") + sizeHelp;
    else if (!paper)
        error = QStringLiteral("The paper is A4, Letter or a size such as 100x150mm.");
    m_pError->setText(error);
    if (!error.isEmpty())
        return;
    m_shareFiles = files;
    m_options.module = module; // empty when the field is: the largest that fits
    m_options.dotGain = *gain;
    m_options.dpi = m_pDpi->value();
    m_options.paper = *paper;
    m_options.marks = m_pMarks->isChecked();
    m_strTitle = m_pTitle->text();
    QDialog::accept();
}

} // namespace lumisplit
