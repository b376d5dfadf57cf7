#include "shell/ConvertDialog.h"

#include "base/Limits.h"
#include "halftone/Resize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace lumisplit {

namespace {

struct MethodChoice {
    BwMethod method;
    const char* label;
};

constexpr MethodChoice kChoices[] = {
    {BwMethod::kAuto, "Auto (threshold for two-tone pictures, else Floyd-Steinberg)"},
    {BwMethod::kThreshold, "Threshold"},
    {BwMethod::kOtsu, "Threshold at Otsu's level"},
    {BwMethod::kFloydSteinberg, "Floyd-Steinberg dithering"},
    {BwMethod::kJarvis, "Jarvis dithering"},
    {BwMethod::kOrdered, "Ordered dithering (Bayer 8 x 8)"},
    {BwMethod::kBlueNoise, "Blue-noise dithering"},
};

// The preview fits in this box.
constexpr int kPreviewWidth = 480, kPreviewHeight = 360;

// The widest picture whose height in proportion keeps within the budget.
int WidestWithinBudget(const GreyImage& picture) {
    const double ratio = static_cast<double>(picture.width) / std::max(1, picture.height);
    const double widest = std::sqrt(static_cast<double>(kMaxPicturePixels) * ratio);
    return static_cast<int>(std::clamp(widest, 1.0, static_cast<double>(kMaxConvertedWidth)));
}

QImage PreviewOf(const BwImage& bw) {
    QImage image(bw.width, bw.height, QImage::Format_Grayscale8);
    for (int y = 0; y < bw.height; ++y) {
        const std::uint8_t* black = bw.Row(y);
        uchar* out = image.scanLine(y);
        for (int x = 0; x < bw.width; ++x)
            out[x] = black[x] ? 0 : 255;
    }
    return image;
}

} // namespace

CConvertDialog::CConvertDialog(const GreyImage& picture, const QString& fileName,
                               const QString& saveName, QWidget* parent)
    : QDialog(parent), m_picture(picture) {
    setWindowTitle(QStringLiteral("Convert to black and white"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("%1 is not black and white. Choose how to convert it;\n"
                                  "the result is saved as %2.")
                       .arg(fileName, saveName),
                   this));

    auto* form = new QFormLayout;
    m_pMethod = new QComboBox(this);
    m_pMethod->setObjectName(kMethodName);
    for (const MethodChoice& choice : kChoices)
        m_pMethod->addItem(QString::fromUtf8(choice.label), static_cast<int>(choice.method));
    form->addRow(QStringLiteral("Method:"), m_pMethod);

    auto* thresholdRow = new QHBoxLayout;
    m_pThreshold = new QSlider(Qt::Horizontal, this);
    m_pThreshold->setObjectName(kThresholdName);
    m_pThreshold->setRange(0, 100);
    m_pThreshold->setValue(BwOptions{}.thresholdPercent);
    m_pThresholdValue = new QLabel(this);
    thresholdRow->addWidget(m_pThreshold);
    thresholdRow->addWidget(m_pThresholdValue);
    form->addRow(QStringLiteral("Threshold (%):"), thresholdRow);

    m_pInvert = new QCheckBox(QStringLiteral("Invert (swap black and white)"), this);
    m_pInvert->setObjectName(kInvertName);
    form->addRow(QString(), m_pInvert);

    m_pWidth = new QSpinBox(this);
    m_pWidth->setObjectName(kWidthName);
    m_pWidth->setRange(1, WidestWithinBudget(picture));
    m_pWidth->setValue(std::min(picture.width, m_pWidth->maximum()));
    m_pWidth->setSuffix(QStringLiteral(" px"));
    form->addRow(QStringLiteral("Width:"), m_pWidth);
    layout->addLayout(form);

    m_pPreview = new QLabel(this);
    m_pPreview->setObjectName(kPreviewName);
    m_pPreview->setMinimumSize(kPreviewWidth, kPreviewHeight);
    m_pPreview->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pPreview);
    m_pDescription = new QLabel(this);
    layout->addWidget(m_pDescription);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(kOkName);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_pMethod, &QComboBox::currentIndexChanged, this, &CConvertDialog::Refresh);
    connect(m_pThreshold, &QSlider::valueChanged, this, &CConvertDialog::Refresh);
    connect(m_pInvert, &QCheckBox::toggled, this, &CConvertDialog::Refresh);
    connect(m_pWidth, &QSpinBox::valueChanged, this, &CConvertDialog::Refresh);
    Refresh();
}

BwOptions CConvertDialog::Options() const {
    BwOptions options;
    options.method = static_cast<BwMethod>(m_pMethod->currentData().toInt());
    options.thresholdPercent = m_pThreshold->value();
    options.invert = m_pInvert->isChecked();
    options.width = m_pWidth->value() == m_picture.width ? 0 : m_pWidth->value();
    return options;
}

QString CConvertDialog::Description() const {
    return m_pDescription->text();
}

void CConvertDialog::Refresh() {
    BwOptions options = Options();
    m_pThreshold->setEnabled(options.method == BwMethod::kThreshold);
    m_pThresholdValue->setText(QString::number(options.thresholdPercent));
    // Resizing is the slow part: done again only when the width changes.
    const int width = options.width == 0 ? m_picture.width : options.width;
    if (width == m_picture.width)
        m_resized.reset();
    else if (!m_resized || m_resized->width != width) {
        Result<GreyImage> resized = ResizeToWidth(m_picture, width);
        if (resized) {
            m_resized = std::move(*resized);
        } else {
            // Said where the preview is: the person is still choosing.
            m_resized.reset();
            m_pPreview->clear();
            m_pDescription->setText(QString::fromStdString(resized.fault().Text()));
            return;
        }
    }
    options.width = 0;
    const Result<BwResult> result = ConvertToBw(m_resized ? *m_resized : m_picture, options);
    if (!result) {
        m_pPreview->clear();
        m_pDescription->setText(QString::fromStdString(result.fault().Text()));
        return;
    }
    // Enlarged, every dot stays a crisp square; reduced, dots blend into the grey they make.
    const bool enlarged =
        result->image.width < kPreviewWidth && result->image.height < kPreviewHeight;
    m_pPreview->setPixmap(QPixmap::fromImage(
        PreviewOf(result->image)
            .scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio,
                    enlarged ? Qt::FastTransformation : Qt::SmoothTransformation)));
    m_pDescription->setText(
        QString::fromStdString(Describe(*result)) +
        QStringLiteral(" - %1 x %2 pixels").arg(result->image.width).arg(result->image.height));
}

} // namespace lumisplit
