/*
 * Lets the user choose how a grey picture becomes black and white, with a live result. Every
 * control change runs Refresh. Refresh reads the controls through Options and resizes the picture
 * when the width differs from its own, keeping the resized copy while the width stays. It then
 * converts the picture and shows a scaled preview, with an account of what was done in the
 * dialog's language.
 */
#include "shell/ConvertDialog.h"

#include "base/Limits.h"
#include "halftone/Resize.h"
#include "shell/FaultMessage.h"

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
#include <iterator>

namespace lumisplit {

namespace {

struct MethodChoice {
    BwMethod method;
    const char* label;
    const char* spanish; // also what the Spanish account of the preview names
};

// The order here is the order of the Method list; each method appears once, so AccountOf finds one
// Spanish name for it.
constexpr MethodChoice kChoices[] = {
    {BwMethod::kAuto, "Auto (threshold for two-tone pictures, else Floyd-Steinberg)",
     "Automático (umbral para imágenes de dos tonos; si no, Floyd-Steinberg)"},
    {BwMethod::kThreshold, "Threshold", "Umbral"},
    {BwMethod::kOtsu, "Threshold at Otsu's level", "Umbral en el nivel de Otsu"},
    {BwMethod::kFloydSteinberg, "Floyd-Steinberg dithering", "Tramado de Floyd-Steinberg"},
    {BwMethod::kJarvis, "Jarvis dithering", "Tramado de Jarvis"},
    {BwMethod::kOrdered, "Ordered dithering (Bayer 8 x 8)", "Tramado ordenado (Bayer 8 x 8)"},
    {BwMethod::kBlueNoise, "Blue-noise dithering", "Tramado de ruido azul"},
};

// What was done: in English the core's own account; in Spanish the method as
// the list names it ("tramado de Jarvis") and the cut, if any.
QString AccountOf(const BwResult& result, Language language) {
    // English takes the core's Describe text as is; Spanish builds its text from the list label.
    if (language == Language::kEnglish)
        return QString::fromStdString(Describe(result));
    const MethodChoice* choice =
        std::find_if(std::begin(kChoices), std::end(kChoices),
                     [&result](const MethodChoice& c) { return c.method == result.method; });
    QString text = QString::fromUtf8(choice->spanish);
    // The list label starts with a capital; lowered here, "Tramado de Jarvis" reads "tramado de
    // Jarvis".
    text[0] = text[0].toLower();
    // Only a cut of 0 or more is told; a negative one adds nothing.
    if (result.cut >= 0)
        text +=
            QStringLiteral(": los niveles por debajo de %1 de 255 pasan a negro").arg(result.cut);
    return text;
}

// The preview fits in this box.
constexpr int kPreviewWidth = 480, kPreviewHeight = 360;

// The widest picture whose height in proportion keeps within the budget.
int WidestWithinBudget(const GreyImage& picture) {
    // Height 0 is read as 1 so the ratio stays finite.
    const double ratio = static_cast<double>(picture.width) / std::max(1, picture.height);
    // With ratio r = width/height, a width w has height w/r, so w·w/r within the budget gives w =
    // sqrt(budget × r); a 2:1 picture may be sqrt(2 × budget) wide.
    const double widest = std::sqrt(static_cast<double>(kMaxPicturePixels) * ratio);
    // Kept between 1 and the widest converted width, so the spin box always has a valid range.
    return static_cast<int>(std::clamp(widest, 1.0, static_cast<double>(kMaxConvertedWidth)));
}

QImage PreviewOf(const BwImage& bw) {
    QImage image(bw.width, bw.height, QImage::Format_Grayscale8);
    for (int y = 0; y < bw.height; ++y) {
        const std::uint8_t* black = bw.Row(y);
        uchar* out = image.scanLine(y);
        // A nonzero dot is black and drawn 0; any other is white, 255.
        for (int x = 0; x < bw.width; ++x)
            out[x] = black[x] ? 0 : 255;
    }
    return image;
}

} // namespace

CConvertDialog::CConvertDialog(const GreyImage& picture, const QString& fileName,
                               const QString& saveName, QWidget* parent, Language language)
    : QDialog(parent), m_picture(picture), m_language(language) {
    setWindowTitle(
        InLanguage(language, "Convert to black and white", "Convertir a blanco y negro"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(InLanguage(language,
                              "%1 is not black and white. Choose how to convert it;\n"
                              "the result is saved as %2.",
                              "La imagen %1 no está en blanco y negro. Elija cómo convertirla;\n"
                              "el resultado se guarda como %2.")
                       .arg(fileName, saveName),
                   this));

    auto* form = new QFormLayout;
    m_pMethod = new QComboBox(this);
    m_pMethod->setObjectName(kMethodName);
    for (const MethodChoice& choice : kChoices)
        m_pMethod->addItem(InLanguage(language, choice.label, choice.spanish),
                           static_cast<int>(choice.method));
    form->addRow(InLanguage(language, "Method:", "Método:"), m_pMethod);

    auto* thresholdRow = new QHBoxLayout;
    m_pThreshold = new QSlider(Qt::Horizontal, this);
    m_pThreshold->setObjectName(kThresholdName);
    m_pThreshold->setRange(0, 100);
    m_pThreshold->setValue(BwOptions{}.thresholdPercent);
    m_pThresholdValue = new QLabel(this);
    thresholdRow->addWidget(m_pThreshold);
    thresholdRow->addWidget(m_pThresholdValue);
    form->addRow(InLanguage(language, "Threshold (%):", "Umbral (%):"), thresholdRow);

    m_pInvert = new QCheckBox(InLanguage(language, "Invert (swap black and white)",
                                         "Invertir (intercambiar blanco y negro)"),
                              this);
    m_pInvert->setObjectName(kInvertName);
    form->addRow(QString(), m_pInvert);

    m_pWidth = new QSpinBox(this);
    m_pWidth->setObjectName(kWidthName);
    m_pWidth->setRange(1, WidestWithinBudget(picture));
    // A picture wider than the budget allows starts at the widest allowed width, so even its first
    // preview is resized.
    m_pWidth->setValue(std::min(picture.width, m_pWidth->maximum()));
    m_pWidth->setSuffix(QStringLiteral(" px"));
    form->addRow(InLanguage(language, "Width:", "Anchura:"), m_pWidth);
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
    // Qt names its standard buttons in English unless a translation is loaded.
    if (language == Language::kSpanish) {
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Connected only after every control is set up, so the setValue calls above run no Refresh on
    // controls not yet made.
    connect(m_pMethod, &QComboBox::currentIndexChanged, this, &CConvertDialog::Refresh);
    connect(m_pThreshold, &QSlider::valueChanged, this, &CConvertDialog::Refresh);
    connect(m_pInvert, &QCheckBox::toggled, this, &CConvertDialog::Refresh);
    connect(m_pWidth, &QSpinBox::valueChanged, this, &CConvertDialog::Refresh);
    // Draws the first preview before the dialog is shown.
    Refresh();
}

BwOptions CConvertDialog::Options() const {
    BwOptions options;
    options.method = static_cast<BwMethod>(m_pMethod->currentData().toInt());
    options.thresholdPercent = m_pThreshold->value();
    options.invert = m_pInvert->isChecked();
    // The picture's own width reads as 0, which Refresh takes back as the picture's own width.
    options.width = m_pWidth->value() == m_picture.width ? 0 : m_pWidth->value();
    return options;
}

QString CConvertDialog::Description() const {
    // The label text, so it holds the fault text instead when the last preview failed.
    return m_pDescription->text();
}

void CConvertDialog::Refresh() {
    BwOptions options = Options();
    // The slider only means something for the plain threshold method; for Auto, Otsu and the
    // dithers it is greyed out.
    m_pThreshold->setEnabled(options.method == BwMethod::kThreshold);
    m_pThresholdValue->setText(QString::number(options.thresholdPercent));
    // Resizing is the slow part: done again only when the width changes.
    const int width = options.width == 0 ? m_picture.width : options.width;
    // At the picture's own width no copy is kept; another width reuses the copy only when its
    // width matches.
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
            m_pDescription->setText(FaultText(resized.fault(), m_language));
            // Returns before converting: there is nothing to convert at this width.
            return;
        }
    }
    // The picture is already at the chosen width, so the conversion must not resize it again.
    options.width = 0;
    const Result<BwResult> result = ConvertToBw(m_resized ? *m_resized : m_picture, options);
    // A refused conversion clears the preview and puts the fault text where the account would go.
    if (!result) {
        m_pPreview->clear();
        m_pDescription->setText(FaultText(result.fault(), m_language));
        return;
    }
    // Enlarged, every dot stays a crisp square; reduced, dots blend into the grey they make.
    const bool enlarged =
        result->image.width < kPreviewWidth && result->image.height < kPreviewHeight;
    m_pPreview->setPixmap(QPixmap::fromImage(
        PreviewOf(result->image)
            .scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio,
                    enlarged ? Qt::FastTransformation : Qt::SmoothTransformation)));
    // The account is followed by the size actually converted, e.g. " - 640 x 480 pixels".
    m_pDescription->setText(AccountOf(*result, m_language) +
                            InLanguage(m_language, " - %1 x %2 pixels", " - %1 x %2 píxeles")
                                .arg(result->image.width)
                                .arg(result->image.height));
}

} // namespace lumisplit
