// Pictures of other formats as secrets and innocent images: the conversion
// dialog and its live preview, the converted file beside the original, and
// pictures that need no dialog or are refused.

#include "GuiWorkspace.h"
#include "halftone/Halftone.h"
#include "shell/ConvertDialog.h"
#include "shell/SchemeBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <optional>

using namespace lumisplit;
using namespace lumisplit::test;

namespace {

// Checks how pictures that are not black and white become 1-bit bitmaps. OnOpenSecretImage reads
// the chosen file, shows CConvertDialog unless the picture is already two-tone, saves the result
// as name.bw.bmp beside the original and opens that. The dialog is also built on its own, to check
// that its preview, Description and Options follow its controls in English or Spanish. OnEncrypt
// is shown converting innocent pictures the same way. Scripts find controls by object name and
// items by their data, so texts and order can change without breaking them.
constexpr int kWidth = 30, kHeight = 20;

// Level x * 8 + y runs from 0 at the top left to 29 * 8 + 19 = 251, so every value fits a byte and
// the picture holds many greys.
GreyImage Shading() {
    GreyImage grey{kWidth, kHeight, {}};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            grey.levels.push_back(static_cast<std::uint8_t>(x * 8 + y));
    return grey;
}

QImage ImageOf(const GreyImage& grey) {
    QImage image(grey.width, grey.height, QImage::Format_Grayscale8);
    // Copies each row on its own, since a QImage scan line can be padded past width bytes; rows 30
    // wide are padded to 32.
    for (int y = 0; y < grey.height; ++y)
        std::copy(grey.Row(y), grey.Row(y) + grey.width, image.scanLine(y));
    return image;
}

QString WritePng(const QString& path, const GreyImage& grey) {
    // Returns the path so a file answer can be written and named in one expression.
    QImageWriter(path, "png").write(ImageOf(grey));
    return path;
}

// Chooses the method whose data is `method` and presses OK.
ScriptedInteraction::DialogScript ChooseAndOk(BwMethod method) {
    return [method](QDialog& dialog) {
        auto* combo = dialog.findChild<QComboBox*>(CConvertDialog::kMethodName);
        // Found by item data, not position, so the choice holds in either language and in any item
        // order.
        combo->setCurrentIndex(combo->findData(static_cast<int>(method)));
        PressOk(dialog);
    };
}

// The file's black pixels, top row first.
std::vector<std::uint8_t> BlackOf(const QString& path) {
    const CBmpImage image = ReadBitmap(path);
    std::vector<std::uint8_t> black;
    // Rows are flipped back from the bitmap's bottom-up order, so the vector lines up with
    // GreyImage levels and with ConvertToBw's black.
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            black.push_back(image.GetPixelBW(image.Height() - 1 - y, x) == 'b');
    return black;
}

} // namespace

class ConvertTest : public QObject {
    Q_OBJECT
private slots:
    void greyPictureIsConvertedAsChosenBesideTheOriginal();
    void blackAndWhitePictureNeedsNoDialog();
    void cancelledConversionOpensNothing();
    void damagedPictureIsRefusedWithItsName();
    void previewFollowsTheControls();
    void dialogSpeaksTheLanguageAsked_data();
    void dialogSpeaksTheLanguageAsked();
    void innocentImagesAreConvertedToo();
    void stopIsSaidInTheStatusBar_data();
    void stopIsSaidInTheStatusBar();
};

void ConvertTest::greyPictureIsConvertedAsChosenBesideTheOriginal() {
    GuiWorkspace ws;
    ws.ui.fileAnswers.push_back(WritePng(ws.Path("photo.png"), Shading()));
    ws.ui.dialogScripts.push_back(ChooseAndOk(BwMethod::kBlueNoise));
    ws.frame.OnOpenSecretImage();

    QCOMPARE(ws.ui.dialogTitles, QStringList{"Convert to black and white"});
    QCOMPARE(ws.frame.SecretPath(), ws.Path("photo.bw.bmp"));
    QCOMPARE(ws.frame.ImageCount(), 1);
    QCOMPARE(ws.frame.CurrentImage()->biBitCount, 1);
    // The same method with every other option at its default must give what the dialog's OK
    // produced.
    const Result<BwResult> expected = ConvertToBw(Shading(), {.method = BwMethod::kBlueNoise});
    QVERIFY(BlackOf(ws.Path("photo.bw.bmp")) == expected->image.black);
    QVERIFY(ws.ui.messages.empty());
}

void ConvertTest::blackAndWhitePictureNeedsNoDialog() {
    GuiWorkspace ws;
    GreyImage twoTone = Shading();
    // Every level becomes 0 or 255, so the picture is two-tone and needs no choices.
    for (std::uint8_t& level : twoTone.levels)
        level = level < 100 ? 0 : 255;
    ws.ui.fileAnswers.push_back(WritePng(ws.Path("logo.png"), twoTone));
    ws.frame.OnOpenSecretImage();

    QVERIFY(ws.ui.dialogTitles.isEmpty());
    QCOMPARE(ws.frame.SecretPath(), ws.Path("logo.bw.bmp"));
    std::vector<std::uint8_t> black;
    for (const std::uint8_t level : twoTone.levels)
        black.push_back(level == 0);
    // The saved file is black exactly where the level was 0.
    QVERIFY(BlackOf(ws.Path("logo.bw.bmp")) == black);
}

void ConvertTest::cancelledConversionOpensNothing() {
    GuiWorkspace ws;
    ws.ui.fileAnswers.push_back(WritePng(ws.Path("photo.png"), Shading()));
    ws.frame.OnOpenSecretImage(); // no script: the dialog ends as by Escape

    QCOMPARE(ws.ui.dialogTitles.size(), 1);
    QCOMPARE(ws.frame.ImageCount(), 0);
    QVERIFY(ws.frame.SecretPath().isEmpty());
    QVERIFY(!ws.Exists("photo.bw.bmp"));
}

void ConvertTest::damagedPictureIsRefusedWithItsName() {
    GuiWorkspace ws;
    const QString whole = WritePng(ws.Path("whole.png"), Shading());
    const std::vector<unsigned char> bytes = ReadFileBytes(whole.toStdString());
    // Only the first 50 bytes of a good PNG, so the file starts right but ends early.
    WriteFileBytes(ws.Path("cut.png").toStdString(), {bytes.begin(), bytes.begin() + 50});
    ws.ui.fileAnswers.push_back(ws.Path("cut.png"));
    ws.frame.OnOpenSecretImage();

    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QVERIFY(ws.ui.messages[0].text.contains("cut.png"));
    // Refused before any dialog, so nothing is asked of the user.
    QVERIFY(ws.ui.dialogTitles.isEmpty());
    QCOMPARE(ws.frame.ImageCount(), 0);
    QVERIFY(!ws.Exists("cut.bw.bmp"));
}

void ConvertTest::previewFollowsTheControls() {
    const GreyImage grey = Shading();
    // Built directly, with no workspace, to drive its controls by hand.
    CConvertDialog dialog(grey, "photo.png", "photo.bw.bmp");
    auto* method = dialog.findChild<QComboBox*>(CConvertDialog::kMethodName);
    auto* threshold = dialog.findChild<QSlider*>(CConvertDialog::kThresholdName);
    auto* invert = dialog.findChild<QCheckBox*>(CConvertDialog::kInvertName);
    auto* width = dialog.findChild<QSpinBox*>(CConvertDialog::kWidthName);
    auto* preview = dialog.findChild<QLabel*>(CConvertDialog::kPreviewName);
    QVERIFY(method && threshold && invert && width && preview);

    QVERIFY(dialog.Description().startsWith("floyd-steinberg dithering")); // auto's choice
    // The slider works only for the threshold method.
    QVERIFY(!threshold->isEnabled());
    const QImage before = preview->pixmap().toImage();
    method->setCurrentIndex(method->findData(static_cast<int>(BwMethod::kThreshold)));
    QVERIFY(threshold->isEnabled());
    threshold->setValue(30);
    // 30 % of 255 is 76.5, shown rounded as 77.
    QVERIFY(dialog.Description().startsWith("threshold: levels below 77 of 255 turn black"));
    // The preview is redrawn for the new method and level, so its pixels change.
    QVERIFY(preview->pixmap().toImage() != before);
    invert->setChecked(true);
    width->setValue(15);
    // Halving the width to 15 keeps the 30 x 20 proportions, giving 15 x 10.
    QVERIFY(dialog.Description().endsWith("15 x 10 pixels"));

    // Options reads back exactly what the controls were set to.
    const BwOptions options = dialog.Options();
    QCOMPARE(options.method, BwMethod::kThreshold);
    QCOMPARE(options.thresholdPercent, 30);
    QVERIFY(options.invert);
    QCOMPARE(options.width, 15);
}

void ConvertTest::dialogSpeaksTheLanguageAsked_data() {
    QTest::addColumn<bool>("spanish"); // false: no language passed
    // The title, the text above the controls, the blue-noise entry, the Cancel button, the
    // account of auto's choice and of a threshold at 30 %.
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("English by default")
        << false
        << QStringList{"Convert to black and white",
                       "photo.png is not black and white. Choose how to convert it;\nthe result "
                       "is saved as photo.bw.bmp.",
                       "Blue-noise dithering",
                       "Cancel",
                       "floyd-steinberg dithering - 30 x 20 pixels",
                       "threshold: levels below 77 of 255 turn black - 30 x 20 pixels"};
    QTest::newRow("Spanish when asked")
        << true
        << QStringList{"Convertir a blanco y negro",
                       "La imagen photo.png no está en blanco y negro. Elija cómo convertirla;\nel "
                       "resultado se guarda como photo.bw.bmp.",
                       "Tramado de ruido azul",
                       "Cancelar",
                       "tramado de Floyd-Steinberg - 30 x 20 píxeles",
                       "umbral: los niveles por debajo de 77 de 255 pasan a negro - 30 x 20 "
                       "píxeles"};
}

void ConvertTest::dialogSpeaksTheLanguageAsked() {
    QFETCH(bool, spanish);
    QFETCH(QStringList, texts);
    const GreyImage grey = Shading();
    // optional lets either constructor run in place, since a QDialog cannot be copied or moved.
    std::optional<CConvertDialog> dialog;
    if (spanish)
        dialog.emplace(grey, "photo.png", "photo.bw.bmp", nullptr, Language::kSpanish);
    else
        dialog.emplace(grey, "photo.png", "photo.bw.bmp");
    auto* method = dialog->findChild<QComboBox*>(CConvertDialog::kMethodName);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(method && buttons);

    // The first QLabel found is the text above the controls; Description is read before the method
    // changes, so it gives auto's choice.
    QStringList shown{dialog->windowTitle(), dialog->findChild<QLabel*>()->text(),
                      method->itemText(method->findData(static_cast<int>(BwMethod::kBlueNoise))),
                      buttons->button(QDialogButtonBox::Cancel)->text(), dialog->Description()};
    method->setCurrentIndex(method->findData(static_cast<int>(BwMethod::kThreshold)));
    dialog->findChild<QSlider*>(CConvertDialog::kThresholdName)->setValue(30);
    shown << dialog->Description();
    QCOMPARE(shown, texts);
    // Scripts find the controls by the same names in either language.
    QCOMPARE(buttons->button(QDialogButtonBox::Ok)->objectName(), QString(CConvertDialog::kOkName));
}

void ConvertTest::innocentImagesAreConvertedToo() {
    GuiWorkspace ws;
    // A checker bitmap, already black and white, so no dialog is expected for the secret.
    const QString secret =
        WriteBitmap(ws.Path("secret.bmp"), 6, 4, [](int r, int c) { return (r + c) % 2 == 0; });
    ws.ui.fileAnswers = {secret, WritePng(ws.Path("one.png"), Shading()),
                         WritePng(ws.Path("two.png"), Shading())};
    // Scripts are used in order: ordered dithering for one.png, then Jarvis for two.png.
    ws.ui.dialogScripts = {ChooseAndOk(BwMethod::kOrdered), ChooseAndOk(BwMethod::kJarvis)};
    ws.frame.OnOpenSecretImage();
    // This method is set before OnEncrypt, which then takes the two remaining file answers as
    // innocent images.
    ws.frame.SchemeBar().m_nMethod = kExtendedPreserveSize;
    ws.frame.OnEncrypt();

    // Two dialogs in all: one for each innocent picture and none for the secret.
    QCOMPARE(ws.ui.dialogTitles.size(), 2);
    QVERIFY(ws.Exists("one.bw.bmp") && ws.Exists("two.bw.bmp"));
    // Both conversions are saved beside their originals, and the encryption still writes its two
    // layers.
    QVERIFY(ws.Exists("capa1.bmp") && ws.Exists("capa2.bmp"));
}

void ConvertTest::stopIsSaidInTheStatusBar_data() {
    QTest::addColumn<bool>("damaged");   // else the dialog is cancelled
    QTest::addColumn<bool>("fromFront"); // asked in Spanish, the main window hidden
    QTest::addColumn<QString>("shown");
    const QString cancelled = "Conversion cancelled; nothing was written.";
    QTest::newRow("dialog cancelled") << false << false << cancelled;
    QTest::newRow("dialog cancelled, asked by the front dialog") << false << true << cancelled;
    QTest::newRow("damaged picture") << true << false << "Conversion failed; nothing was written.";
}

// The main window's status bar says it, in English, whichever window asked.
void ConvertTest::stopIsSaidInTheStatusBar() {
    QFETCH(bool, damaged);
    QFETCH(bool, fromFront);
    QFETCH(QString, shown);
    GuiWorkspace ws;
    const QString photo = WritePng(ws.Path("photo.png"), Shading());
    if (damaged) {
        const std::vector<unsigned char> bytes = ReadFileBytes(photo.toStdString());
        // Truncated in place to 50 bytes, so the reader refuses it before any dialog.
        WriteFileBytes(photo.toStdString(), {bytes.begin(), bytes.begin() + 50});
    }
    ws.ui.fileAnswers.push_back(photo); // no script: the dialog ends as by Escape
    // Called as the front dialog does, asking in Spanish; the dialog still ends as by Escape.
    if (fromFront)
        ws.frame.OpenSecretImage({nullptr, Language::kSpanish});
    else
        ws.frame.OnOpenSecretImage();

    QCOMPARE(ws.frame.statusBar()->currentMessage(), shown);
    // Neither a cancel nor a failure leaves a converted file.
    QVERIFY(!ws.Exists("photo.bw.bmp"));
}

QTEST_MAIN(ConvertTest)
#include "ConvertTest.moc"
