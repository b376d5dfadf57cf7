#include "shell/FrontDialog.h"

#include "base/Limits.h"
#include "shell/DialogUnits.h"
#include "shell/FrameCommands.h"
#include "shell/Interaction.h"
#include "shell/ScreenPlacement.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <limits>
#include <utility>

namespace lumisplit {

namespace {

constexpr int kWidthDu = 226;
constexpr int kHeightDu = 130;
constexpr int kFontPoints = 14;
// Room between the box's frame and the picture.
constexpr int kPictureInset = 2;

// What the box "Imagen" shows: a picture at one picture pixel per screen
// pixel, or a short text. Only the part in view is converted for the screen,
// so a picture as large as the reader takes scrolls without a copy of it all.
class CPictureSheet final : public QWidget {
public:
    using QWidget::QWidget;

    void SetPicture(QImage picture) {
        m_picture = std::move(picture);
        m_text.clear();
        setAccessibleName(QString());
        m_picture.setDevicePixelRatio(devicePixelRatioF());
        resize(m_picture.deviceIndependentSize().toSize());
        update();
    }

    void SetText(const QString& text) {
        m_picture = QImage();
        m_text = text;
        setAccessibleName(text); // what a screen reader says, and a test reads
        resize(fontMetrics().size(0, text));
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        if (m_picture.isNull()) {
            painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, m_text);
            return;
        }
        const double ratio = m_picture.devicePixelRatio();
        const QRect shown = event->rect();
        const QRect source =
            QRect(QPointF(shown.topLeft() * ratio).toPoint(), QSizeF(shown.size() * ratio).toSize())
                .intersected(m_picture.rect());
        QImage part = m_picture.copy(source);
        part.setDevicePixelRatio(ratio);
        painter.drawImage(shown.topLeft(), part);
    }

private:
    QImage m_picture;
    QString m_text;
};

QPushButton* AddButton(QWidget* parent, const QString& text, const QString& name, QRect geometry) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // No default button: Enter in an edit must neither encrypt nor end the dialog.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(geometry);
    FitTextToWidth(*button, text,
                   geometry.width() -
                       2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button));
    return button;
}

// A whole number as the edits are read: leading blanks, an optional minus and
// digits to the end; anything else (or an int overflow) reads as 0.
int ReadWholeNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (negative)
        ++i;
    if (i == text.size())
        return 0;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return 0;
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

CFrontDialog::CFrontDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Criptografía Visual"));
    QFont dialogFont = font();
    dialogFont.setPointSize(kFontPoints);
    setFont(dialogFont);
    setFixedSize(FitToScreen(*this, DialogUnits(0, 0, kWidthDu, kHeightDu).size()));

    // Created in the order of the tab key.
    auto* salir = AddButton(this, QStringLiteral("SALIR"), QString::number(kSalirId),
                            DialogUnits(10, 110, 30, 9));
    connect(salir, &QPushButton::clicked, this, &QDialog::reject);

    auto* imagen = new QGroupBox(QStringLiteral("Imagen"), this);
    imagen->setGeometry(DialogUnits(55, 0, 165, 125));
    // Inside the box's frame and below its title; a larger picture scrolls
    // there, the dialog keeps its size. Never a tab stop: the keys go from
    // button to button as they always did.
    auto* imagenLayout = new QVBoxLayout(imagen);
    imagenLayout->setContentsMargins(kPictureInset, kPictureInset, kPictureInset, kPictureInset);
    m_pictureArea = new QScrollArea(imagen);
    m_pictureArea->setObjectName(QStringLiteral("pictureArea"));
    m_pictureArea->setFrameShape(QFrame::NoFrame);
    m_pictureArea->setFocusPolicy(Qt::NoFocus);
    m_pictureArea->viewport()->setAutoFillBackground(false);
    auto* sheet = new CPictureSheet;
    sheet->setObjectName(QStringLiteral("picture"));
    m_pictureArea->setWidget(sheet);
    sheet->hide();
    imagenLayout->addWidget(m_pictureArea);
    auto* labelN = new QLabel(QStringLiteral("n"), this);
    labelN->setGeometry(DialogUnits(15, 71, 8, 8));
    auto* labelK = new QLabel(QStringLiteral("k"), this);
    labelK->setGeometry(DialogUnits(15, 86, 8, 10));
    auto* parametros = new QGroupBox(QStringLiteral("Parámetros"), this);
    parametros->setGeometry(DialogUnits(5, 60, 45, 40));

    m_editN = new QLineEdit(QString::number(m_nN), this);
    m_editN->setObjectName(QString::number(kEditN));
    m_editN->setGeometry(DialogUnits(25, 70, 10, 12));
    m_editK = new QLineEdit(QString::number(m_nK), this);
    m_editK->setObjectName(QString::number(kEditK));
    m_editK->setGeometry(DialogUnits(25, 85, 10, 12));

    auto* encriptar = AddButton(this, QStringLiteral("Encriptar"), QString::number(kEncriptarId),
                                DialogUnits(5, 30, 45, 10));
    connect(encriptar, &QPushButton::clicked, this, &CFrontDialog::OnEncriptar);
    auto* desencriptar = AddButton(this, QStringLiteral("Desencriptar"),
                                   QString::number(kDesencriptarId), DialogUnits(5, 45, 45, 10));
    connect(desencriptar, &QPushButton::clicked, this, &CFrontDialog::OnDesencriptar);
    auto* abrir = AddButton(this, QStringLiteral("Abrir"), QString::number(kAbrirId),
                            DialogUnits(15, 5, 20, 10));
    connect(abrir, &QPushButton::clicked, this, &CFrontDialog::OnAbrir);

    // The only way to the main window's other schemes and methods: small, under
    // SALIR, last in the tab order.
    auto* avanzado = AddButton(this, QStringLiteral("Avanzado…"), QStringLiteral("Avanzado"),
                               DialogUnits(10, 120, 30, 8));
    connect(avanzado, &QPushButton::clicked, this, &CFrontDialog::OnAvanzado);

    salir->setFocus();
    // SALIR has the focus, so Enter presses it: show the focus ring from the start.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

CFrontDialog::~CFrontDialog() = default;

QRect CFrontDialog::DialogUnits(int x, int y, int width, int height) const {
    return DialogUnitsRect(font(), x, y, width, height);
}

void CFrontDialog::DoModalWithFrame(CFrameCommands* pFrame) {
    m_pFrame = pFrame;
    // Modal for its own run, yet the main window reached by Avanzado still
    // takes input: with no parent, window modality blocks no other window.
    setWindowModality(Qt::WindowModal);
    m_pFrame->Interaction().RunDialog(*this);
}

void CFrontDialog::OnAbrir() {
    m_pFrame->OpenSecretImage({this, Language::kSpanish});
    // Also after a cancelled file dialog: the last secret opened is drawn again.
    if (m_pFrame->LastOutcome() == CFrameCommands::CommandEnd::kFailed)
        ShowText(QStringLiteral("No se puede leer\n%1")
                     .arg(QFileInfo(m_pFrame->FailedFile()).fileName()));
    else
        DrawImageFile(m_pFrame->SecretPath());
}

void CFrontDialog::OnEncriptar() {
    const int n = ReadWholeNumber(m_editN->text());
    const int k = ReadWholeNumber(m_editK->text());
    // Refused here: the threshold construction has no meaning outside this range.
    const bool wrongN = n < kMinParticipants || n > kMaxParticipants;
    if (wrongN || k < kMinParticipants || k > n) {
        m_pFrame->Interaction().ShowMessage(
            this, QStringLiteral("n debe ser un número entero de 2 a 9, y k de 2 a n."));
        QLineEdit* wrong = wrongN ? m_editN : m_editK;
        wrong->setFocus();
        wrong->selectAll();
        return;
    }
    m_pFrame->SetThresholdScheme(n, k);
    // The picture this dialog shows, not whatever the main window read last
    // (after an encryption that is the first share).
    m_pFrame->EncryptSecret({this, Language::kSpanish});
}

std::optional<int> CFrontDialog::LayersProposed() const {
    const int n = ReadWholeNumber(m_editN->text());
    if (n < kMinParticipants || n > kMaxParticipants)
        return std::nullopt;
    return n;
}

void CFrontDialog::OnDesencriptar() {
    // The result is drawn as soon as it is written. A cancelled combine
    // leaves the picture shown before: an older result on disk is no result
    // of it.
    m_pFrame->CombineShares({this, Language::kSpanish}, LayersProposed(),
                            [this](const QString& result) { DrawImageFile(result); });
    if (m_pFrame->LastOutcome() != CFrameCommands::CommandEnd::kFailed)
        return;
    const QString file = QFileInfo(m_pFrame->FailedFile()).fileName();
    ShowText(file.isEmpty() ? QStringLiteral("No se pudo combinar.")
                            : QStringLiteral("No se pudo combinar:\n%1").arg(file));
}

void CFrontDialog::OnAvanzado() {
    QWidget& window = m_pFrame->Window();
    if (!window.isVisible())
        PlaceOnScreen(window, this);
    window.show();
    window.raise();
    window.activateWindow();
}

void CFrontDialog::ShowText(const QString& text) {
    auto* sheet = static_cast<CPictureSheet*>(m_pictureArea->widget());
    sheet->SetText(text);
    sheet->show();
}

void CFrontDialog::DrawImageFile(const QString& path) {
    if (path.isEmpty())
        return;
    // Read by this program's own reader: what is drawn is what was encrypted
    // or stacked.
    QImage picture = m_pFrame->ReadPicture(path);
    if (picture.isNull()) {
        ShowText(QStringLiteral("No se puede leer\n%1").arg(QFileInfo(path).fileName()));
        return;
    }
    auto* sheet = static_cast<CPictureSheet*>(m_pictureArea->widget());
    sheet->SetPicture(std::move(picture));
    sheet->show();
    // A new picture is seen from its top-left corner.
    m_pictureArea->ensureVisible(0, 0);
}

void CFrontDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter presses a focused button and does nothing anywhere else.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace lumisplit
