/*
 * Builds the dialog that turns typed words into a secret picture, drawn either in a chosen font at
 * a chosen capital height or as a QR code with a chosen error correction and module size. Every
 * control's change signal runs Refresh. Refresh reads the controls through Chosen and enables only
 * the controls of the current mode. It then draws the picture and shows it scaled into a fixed
 * preview box, with a one-line account below. When drawing fails, the preview is cleared, the
 * fault's text takes the account's place and OK is disabled. Chosen and Description read back the
 * current request and the label's text.
 */
#include "princip/TextSecretDialog.h"

#include "formats/MonoImage.h"
#include "jobs/WordsJob.h"
#include "shell/FaultMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace lumisplit {

namespace {

// The preview fits in this box.
constexpr int kPreviewWidth = 480, kPreviewHeight = 240;
// Larger letters are previewed at this height: shrunk to the box, they look
// the same, and a preview of thousand-pixel letters would stall the typing.
constexpr int kPreviewCapPixels = 64;

} // namespace

CTextSecretDialog::CTextSecretDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("New secret from text"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("The words become the secret picture: drawn in letters, or as a QR code.\n"
                       "They are not written anywhere else."),
        this));

    m_pText = new QPlainTextEdit(this);
    m_pText->setObjectName(kTextName);
    m_pText->setTabChangesFocus(true);
    // Fixed to four lines of the editor's own font plus 12 pixels, so further lines scroll instead
    // of growing the dialog.
    m_pText->setFixedHeight(m_pText->fontMetrics().lineSpacing() * 4 + 12);
    layout->addWidget(m_pText);

    auto* form = new QFormLayout;
    m_pFont = new QFontComboBox(this);
    m_pFont->setObjectName(kFontName);
    form->addRow(QStringLiteral("&Font:"), m_pFont);
    m_pBold = new QCheckBox(QStringLiteral("&Bold"), this);
    m_pBold->setObjectName(kBoldName);
    form->addRow(QString(), m_pBold);
    m_pSize = new QSpinBox(this);
    m_pSize->setObjectName(kSizeName);
    m_pSize->setRange(kMinTextPixels, kMaxTextPixels);
    m_pSize->setValue(kDefaultTextPixels);
    m_pSize->setSuffix(QStringLiteral(" px"));
    form->addRow(QStringLiteral("Capital &height:"), m_pSize);

    auto* qrRow = new QHBoxLayout;
    m_pQr = new QCheckBox(QStringLiteral("&QR code, error correction"), this);
    m_pQr->setObjectName(kQrName);
    m_pCorrection = new QComboBox(this);
    m_pCorrection->setObjectName(kCorrectionName);
    // Each item carries its QrCorrection as an int. Chosen casts currentData back, so every item
    // needs its data, and their order does not matter.
    for (const auto& [correction, label] :
         {std::pair{QrCorrection::kL, "L (7 %)"}, std::pair{QrCorrection::kM, "M (15 %)"},
          std::pair{QrCorrection::kQ, "Q (25 %)"}, std::pair{QrCorrection::kH, "H (30 %)"}})
        m_pCorrection->addItem(QString::fromUtf8(label), static_cast<int>(correction));
    // M is preselected by looking up its data, not by position, so reordering the list above keeps
    // M as the default.
    m_pCorrection->setCurrentIndex(m_pCorrection->findData(static_cast<int>(QrCorrection::kM)));
    qrRow->addWidget(m_pQr);
    qrRow->addWidget(m_pCorrection);
    qrRow->addStretch();
    form->addRow(QString(), qrRow);
    m_pModule = new QSpinBox(this);
    m_pModule->setObjectName(kModuleName);
    // No value is set, so the spin box starts at its minimum, 1 pixel per module.
    m_pModule->setRange(1, kMaxQrModulePixels);
    m_pModule->setSuffix(QStringLiteral(" px"));
    form->addRow(QStringLiteral("QR &module:"), m_pModule);
    layout->addLayout(form);

    m_pPreview = new QLabel(this);
    m_pPreview->setObjectName(kPreviewName);
    m_pPreview->setMinimumSize(kPreviewWidth, kPreviewHeight);
    m_pPreview->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pPreview);
    m_pDescription = new QLabel(this);
    m_pDescription->setObjectName(kDescriptionName);
    m_pDescription->setWordWrap(true);
    layout->addWidget(m_pDescription);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    m_pOk->setObjectName(kOkName);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_pText, &QPlainTextEdit::textChanged, this, &CTextSecretDialog::Refresh);
    connect(m_pQr, &QCheckBox::toggled, this, &CTextSecretDialog::Refresh);
    connect(m_pCorrection, &QComboBox::currentIndexChanged, this, &CTextSecretDialog::Refresh);
    connect(m_pFont, &QFontComboBox::currentFontChanged, this, &CTextSecretDialog::Refresh);
    connect(m_pBold, &QCheckBox::toggled, this, &CTextSecretDialog::Refresh);
    connect(m_pSize, &QSpinBox::valueChanged, this, &CTextSecretDialog::Refresh);
    connect(m_pModule, &QSpinBox::valueChanged, this, &CTextSecretDialog::Refresh);
    // Runs once by hand so that the preview, the enabled controls and OK already match the initial
    // settings before anything changes.
    Refresh();
}

CTextSecretDialog::Request CTextSecretDialog::Chosen() const {
    // toStdString gives UTF-8, which both request types receive unchanged.
    const std::string text = m_pText->toPlainText().toStdString();
    // A checked QR box wins. Font, bold and size keep their values but are left out of the request
    // until the box is unchecked.
    if (m_pQr->isChecked())
        return QrRequest{text, static_cast<QrCorrection>(m_pCorrection->currentData().toInt()),
                         m_pModule->value()};
    return TextRequest{.text = text,
                       .family = m_pFont->currentFont().family().toStdString(),
                       .weight = m_pBold->isChecked() ? TextWeight::kBold : TextWeight::kRegular,
                       .capPixels = m_pSize->value()};
}

QString CTextSecretDialog::Description() const {
    return m_pDescription->text();
}

void CTextSecretDialog::Refresh() {
    // Uses the same Chosen the dialog exposes, so the preview draws exactly the request the
    // controls describe, apart from the size cap below.
    const Request chosen = Chosen();
    const bool qr = std::holds_alternative<QrRequest>(chosen);
    m_pCorrection->setEnabled(qr);
    m_pModule->setEnabled(qr);
    m_pFont->setEnabled(!qr);
    m_pBold->setEnabled(!qr);
    m_pSize->setEnabled(!qr);

    std::optional<Fault> refusal;
    CBmpImage picture;
    QString account;
    if (qr) {
        Result<CBmpImage> code = MakeQrPicture(std::get<QrRequest>(chosen));
        if (code) {
            picture = std::move(*code);
            account = QStringLiteral("A QR code, %1 x %2 pixels")
                          .arg(picture.Width())
                          .arg(picture.Height());
        } else {
            refusal = code.fault();
        }
    } else {
        TextRequest request = std::get<TextRequest>(chosen);
        // smaller is taken before the cap. With 200 px chosen, the preview draws at 64 and says
        // so, while Chosen still returns 200.
        const bool smaller = request.capPixels > kPreviewCapPixels;
        request.capPixels = std::min(request.capPixels, kPreviewCapPixels);
        Result<TextPicture> drawn = jobs::DrawTextSecret(request);
        if (drawn) {
            picture = std::move(drawn->image);
            const QString family = QString::fromStdString(drawn->family);
            account = smaller ? QStringLiteral("Text in %1, previewed with capitals of %2 pixels")
                                    .arg(family)
                                    .arg(kPreviewCapPixels)
                              : QStringLiteral("Text in %1, %2 x %3 pixels")
                                    .arg(family)
                                    .arg(picture.Width())
                                    .arg(picture.Height());
        } else {
            refusal = drawn.fault();
        }
    }
    // OK is enabled exactly when this preview could be drawn. For letters, only the capped preview
    // size has been tried.
    m_pOk->setEnabled(!refusal);
    if (refusal) {
        // Said where the preview is: the person is still typing.
        m_pPreview->clear();
        // The fault is shown in English, in the label under the empty preview.
        m_pDescription->setText(FaultText(*refusal, Language::kEnglish));
        return;
    }
    // Enlarged, every pixel stays a crisp square; reduced, letters stay smooth.
    const bool enlarged = picture.Width() < kPreviewWidth && picture.Height() < kPreviewHeight;
    m_pPreview->setPixmap(QPixmap::fromImage(
        MonoImage(picture).scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio,
                                  enlarged ? Qt::FastTransformation : Qt::SmoothTransformation)));
    m_pDescription->setText(account);
}

} // namespace lumisplit
