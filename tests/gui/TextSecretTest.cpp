// File -> New secret from text: the dialog's live preview, and the picture it
// makes becoming the secret as an opened picture does, in a file of its own
// in the working folder; Cancel writes nothing.

#include "GuiWorkspace.h"
#include "jobs/WordsJob.h"
#include "princip/TextSecretDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace lumisplit;
using namespace lumisplit::test;

namespace {

// Types the text, sets the controls and presses OK.
ScriptedInteraction::DialogScript TypeAndOk(const QString& text, bool qr, int size) {
    // Captured by value because the script runs only when the command opens the dialog. With qr
    // set, size goes to the module spin box, otherwise to the letter size box; for example,
    // TypeAndOk("Otro", false, 12) puts 12 in the size box.
    return [=](QDialog& dialog) {
        dialog.findChild<QPlainTextEdit*>(CTextSecretDialog::kTextName)->setPlainText(text);
        dialog.findChild<QCheckBox*>(CTextSecretDialog::kQrName)->setChecked(qr);
        dialog
            .findChild<QSpinBox*>(qr ? CTextSecretDialog::kModuleName
                                     : CTextSecretDialog::kSizeName)
            ->setValue(size);
        PressOk(dialog);
    };
}

bool SamePixels(const CBmpImage& a, const CBmpImage& b) {
    // Sizes are compared first, so pictures of different dimensions return false before any pixel
    // is read out of range.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int row = 0; row < a.Height(); ++row)
        for (int column = 0; column < a.Width(); ++column)
            if (a.GetPixelBW(row, column) != b.GetPixelBW(row, column))
                return false;
    return true;
}

} // namespace

class TextSecretTest : public QObject {
    Q_OBJECT
private slots:
    void typedTextBecomesTheSecretInAFileOfItsOwn();
    void qrCodeBecomesTheSecret();
    void cancelWritesNothing();
    void previewFollowsTheControls();
};

// The picture is the one the text job draws for the dialog's choice; a
// second one goes beside the first without replacing it.
void TextSecretTest::typedTextBecomesTheSecretInAFileOfItsOwn() {
    GuiWorkspace ws;
    std::optional<CTextSecretDialog::Request> chosen;
    // This script both drives the dialog and keeps its Chosen() request after OK, so the expected
    // picture can be redrawn from exactly what the dialog asked for.
    ws.ui.dialogScripts.push_back([&](QDialog& dialog) {
        TypeAndOk(QStringLiteral("N 52° 31\nÅngström"), false, 20)(dialog);
        chosen = static_cast<CTextSecretDialog&>(dialog).Chosen();
    });
    // This second script is consumed by the second command run further down.
    ws.ui.dialogScripts.push_back(TypeAndOk(QStringLiteral("Otro"), false, 12));
    ws.frame.OnNewSecretFromText();

    QCOMPARE(ws.ui.dialogTitles, QStringList{"New secret from text"});
    QVERIFY(ws.ui.messages.empty());
    QCOMPARE(ws.frame.SecretPath(), ws.Path("text-secret.bmp"));
    QCOMPARE(ws.frame.ImageCount(), 1);
    QCOMPARE(ws.frame.LastOutcome(), CShareFrame::CommandEnd::kDone);
    QVERIFY(chosen && std::holds_alternative<TextRequest>(*chosen));
    // The expected picture comes from the text job itself with the captured request, so the check
    // holds whatever font rendering the platform gives.
    const Result<TextPicture> expected = jobs::DrawTextSecret(std::get<TextRequest>(*chosen));
    QVERIFY(expected);
    const CBmpImage written = ReadBitmap(ws.Path("text-secret.bmp"));
    QVERIFY(SamePixels(written, expected->image));
    VerifyCanvasShows(ws.frame, written);

    ws.frame.OnNewSecretFromText();
    // The first file name is taken, so the second secret gets the -2 name, and the first file is
    // checked below to be unchanged.
    QCOMPARE(ws.frame.SecretPath(), ws.Path("text-secret-2.bmp"));
    QCOMPARE(ws.frame.ImageCount(), 2);
    QVERIFY(SamePixels(ReadBitmap(ws.Path("text-secret.bmp")), expected->image));
}

void TextSecretTest::qrCodeBecomesTheSecret() {
    GuiWorkspace ws;
    ws.ui.dialogScripts.push_back([](QDialog& dialog) {
        auto* correction = dialog.findChild<QComboBox*>(CTextSecretDialog::kCorrectionName);
        // The item is picked by its data value, not its position, so the combo's order does not
        // matter.
        correction->setCurrentIndex(correction->findData(static_cast<int>(QrCorrection::kH)));
        TypeAndOk(QStringLiteral("Lumisplit 1"), true, 3)(dialog);
    });
    ws.frame.OnNewSecretFromText();

    QCOMPARE(ws.frame.SecretPath(), ws.Path("qr-secret.bmp"));
    const Result<CBmpImage> expected = MakeQrPicture({"Lumisplit 1", QrCorrection::kH, 3});
    QVERIFY(expected);
    QVERIFY(SamePixels(ReadBitmap(ws.Path("qr-secret.bmp")), *expected));
}

// Cancel in the dialog, or while the text is drawn (beside the window).
void TextSecretTest::cancelWritesNothing() {
    // Each case gets a fresh workspace, so the empty-folder check covers only that case.
    for (const bool whileDrawing : {false, true}) {
        GuiWorkspace ws;
        ws.ui.dialogScripts.push_back([whileDrawing](QDialog& dialog) {
            dialog.findChild<QPlainTextEdit*>(CTextSecretDialog::kTextName)->setPlainText("x");
            if (whileDrawing)
                PressOk(dialog);
            else
                PressEscape(dialog);
        });
        // The cancel script is queued in both cases but only runs when drawing starts after OK;
        // the Escape case never starts work, hence no step.
        ws.ui.workScripts.push_back(CancelWork);
        ws.frame.OnNewSecretFromText();
        QCOMPARE(ws.ui.workSteps,
                 whileDrawing ? QStringList{"Drawing the text..."} : QStringList{});
        QCOMPARE(ws.frame.LastOutcome(), CShareFrame::CommandEnd::kCancelled);
        QCOMPARE(ws.frame.ImageCount(), 0);
        QVERIFY(ws.ui.messages.empty());
        QVERIFY(QDir(ws.Folder()).isEmpty());
    }
}

// An empty or blank text is said where the preview is, with OK unavailable;
// large letters are previewed smaller; a QR code's size is its own.
void TextSecretTest::previewFollowsTheControls() {
    // Built directly, not through the frame, so the controls can be watched without running the
    // dialog.
    CTextSecretDialog dialog;
    auto* text = dialog.findChild<QPlainTextEdit*>(CTextSecretDialog::kTextName);
    auto* ok = dialog.findChild<QPushButton*>(CTextSecretDialog::kOkName);
    auto* preview = dialog.findChild<QLabel*>(CTextSecretDialog::kPreviewName);
    QVERIFY(!ok->isEnabled());
    QCOMPARE(dialog.Description(),
             QStringLiteral("There is no text to draw: it is empty or blank."));

    // Whitespace-only text is treated like empty text: OK stays disabled and no preview is drawn.
    text->setPlainText(QStringLiteral("  \n "));
    QVERIFY(!ok->isEnabled());
    QVERIFY(preview->pixmap().isNull());

    text->setPlainText(QStringLiteral("HELLO"));
    QVERIFY(ok->isEnabled());
    QVERIFY(!preview->pixmap().isNull());
    QVERIFY2(dialog.Description().startsWith("Text in ") &&
                 dialog.Description().endsWith(" pixels"),
             qPrintable(dialog.Description()));

    dialog.findChild<QSpinBox*>(CTextSecretDialog::kSizeName)->setValue(500);
    // A size of 500 is beyond the preview's limit, so the preview caps capitals at 64 pixels and
    // says so.
    QVERIFY2(dialog.Description().endsWith("previewed with capitals of 64 pixels"),
             qPrintable(dialog.Description()));

    dialog.findChild<QCheckBox*>(CTextSecretDialog::kQrName)->setChecked(true);
    QVERIFY(!dialog.findChild<QSpinBox*>(CTextSecretDialog::kSizeName)->isEnabled());
    // 21 modules for version 1 plus a 4-module quiet zone on each side give 29, at one pixel per
    // module.
    QCOMPARE(dialog.Description(),
             QStringLiteral("A QR code, 29 x 29 pixels")); // version 1 + quiet zone
}

QTEST_MAIN(TextSecretTest)
#include "TextSecretTest.moc"
