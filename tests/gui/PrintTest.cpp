// The print commands of the main window: the options dialog, an export of
// the last share set, and printing through the preview onto a PDF printer.

#include "GuiWorkspace.h"
#include "princip/PrintSetupDialog.h"
#include "princip/SharePrinting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QTest>

using namespace lumisplit;
using namespace lumisplit::test;

namespace {

// Opens a 16 x 12 secret and encrypts it as a (2,2) set: capa1.bmp, capa2.bmp.
void EncryptSet(GuiWorkspace& ws) {
    ws.ui.fileAnswers.push_back(WriteBitmap(ws.Path("secret.bmp"), 16, 12,
                                            [](int r, int c) { return (r / 4 + c / 4) % 2 == 0; }));
    ws.frame.OnOpenSecretImage();
    ws.frame.OnEncrypt();
}

void SetText(QDialog& dialog, const char* name, const QString& text) {
    auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    QVERIFY(edit != nullptr);
    edit->setText(text);
}

bool HavePdfText() {
    return RunCommand("pdftotext -v").exitCode == 0;
}

std::string PdfText(const QString& pdf) {
    return RunCommand("pdftotext '" + pdf.toStdString() + "' -").out;
}

} // namespace

class PrintTest : public QObject {
    Q_OBJECT
private slots:
    void exportLaysOutTheLastShareSet();
    void wrongFieldKeepsTheDialogOpen();
    void emptyModuleTakesTheLargestThatFits();
    void bothTargetsAskPaperAndResolution();
    void printingDrawsEverySheetThroughThePreview();
    void aSetThatCannotBePrintedOpensNoPreview();
};

void PrintTest::exportLaysOutTheLastShareSet() {
    GuiWorkspace ws;
    EncryptSet(ws);
    QStringList offered;
    ws.ui.dialogScripts.push_back([&offered](QDialog& dialog) {
        offered = dialog.findChild<QPlainTextEdit*>("shares")->toPlainText().split('\n');
        SetText(dialog, "module", "0.25mm");
        SetText(dialog, "title", "Film test");
        dialog.accept();
    });
    ws.ui.fileAnswers.push_back(ws.Path("sheets")); // no extension: a PDF
    ws.ui.messages.clear();
    ws.frame.OnExportShares();
    QCOMPARE(offered, (QStringList{ws.Path("capa1.bmp"), ws.Path("capa2.bmp")}));
    QVERIFY(ws.Exists("sheets.pdf"));
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QVERIFY(ws.ui.messages[0].text.contains(ws.Path("sheets.pdf")));
    if (HavePdfText()) {
        const std::string text = PdfText(ws.Path("sheets.pdf"));
        for (const char* words : {"Film test", "Share 2 of 2", "scheme (2,2)", "0.254 mm"})
            QVERIFY2(text.find(words) != std::string::npos, words);
    }
}

void PrintTest::wrongFieldKeepsTheDialogOpen() {
    GuiWorkspace ws;
    EncryptSet(ws);
    bool stayedOpen = false;
    QString error;
    ws.ui.dialogScripts.push_back([&](QDialog& dialog) {
        SetText(dialog, "module", "2cm");
        dialog.accept();
        stayedOpen = dialog.isVisible();
        error = dialog.findChild<QLabel*>("error")->text();
    });
    const std::size_t asked = ws.ui.fileDialogs.size();
    ws.frame.OnExportShares();
    QVERIFY(stayedOpen);
    QVERIFY(error.contains("module size"));
    QCOMPARE(ws.ui.fileDialogs.size(), asked); // no file was asked for, none written
}

void PrintTest::emptyModuleTakesTheLargestThatFits() {
    GuiWorkspace ws;
    EncryptSet(ws);
    bool moduleGiven = true;
    ws.ui.dialogScripts.push_back([&moduleGiven](QDialog& dialog) {
        SetText(dialog, "module", "  ");
        dialog.accept();
        moduleGiven = static_cast<CPrintSetupDialog&>(dialog).m_options.module.has_value();
    });
    ws.ui.fileAnswers.push_back(ws.Path("sheets.pdf"));
    ws.frame.OnExportShares();
    QVERIFY(!moduleGiven);
    QVERIFY(ws.Exists("sheets.pdf"));
    if (HavePdfText()) {
        // A small set: 0.5 mm caps the module, 11 dots at 600 dpi.
        const std::string text = PdfText(ws.Path("sheets.pdf"));
        QVERIFY2(text.find("0.466 mm (11 dots at 600 dpi)") != std::string::npos, text.c_str());
    }
}

void PrintTest::bothTargetsAskPaperAndResolution() {
    for (const auto target :
         {CPrintSetupDialog::Target::kPrinter, CPrintSetupDialog::Target::kFile}) {
        CPrintSetupDialog dialog({QStringLiteral("capa1.bmp")}, target);
        auto* paper = dialog.findChild<QComboBox*>("paper");
        auto* dpi = dialog.findChild<QSpinBox*>("dpi");
        QVERIFY(paper != nullptr && dpi != nullptr);
        QVERIFY(paper->isVisibleTo(&dialog));
        QVERIFY(dpi->isVisibleTo(&dialog));
        paper->setCurrentText(QStringLiteral("Letter"));
        dpi->setValue(300);
        SetText(dialog, "module", "4dots");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_options.paper.name, std::string("Letter"));
        QCOMPARE(dialog.m_options.dpi, 300);
        QVERIFY(dialog.m_options.module.has_value());
        QCOMPARE(dialog.m_options.module->Dots(300), 4.0);
    }
}

void PrintTest::printingDrawsEverySheetThroughThePreview() {
    GuiWorkspace ws;
    EncryptSet(ws);
    ws.ui.dialogScripts.push_back([](QDialog& dialog) { dialog.accept(); }); // the options
    const QString pdf = ws.Path("printed.pdf");
    ws.ui.dialogScripts.push_back([&pdf](QDialog& dialog) {
        auto& preview = static_cast<QPrintPreviewDialog&>(dialog);
        preview.printer()->setOutputFormat(QPrinter::PdfFormat);
        preview.printer()->setOutputFileName(pdf);
        auto* widget = preview.findChild<QPrintPreviewWidget*>();
        QVERIFY(widget != nullptr);
        widget->print();
    });
    ws.frame.OnPrintShares();
    QCOMPARE(ws.ui.dialogTitles.size(), qsizetype{2});
    QVERIFY(ws.Exists("printed.pdf"));

    if (HavePdfText()) {
        const std::string text = PdfText(pdf);
        for (const char* words : {"Share 1 of 2", "Share 2 of 2", "scheme (2,2)", "50 mm"})
            QVERIFY2(text.find(words) != std::string::npos, words);
    }
}

// Planned on the chosen paper first: a module too large for A4 is refused in
// words, with no preview of empty pages.
void PrintTest::aSetThatCannotBePrintedOpensNoPreview() {
    GuiWorkspace ws;
    EncryptSet(ws);
    ws.ui.dialogScripts.push_back([](QDialog& dialog) {
        SetText(dialog, "module", "20mm");
        dialog.accept();
    });
    ws.ui.messages.clear();
    const qsizetype dialogs = ws.ui.dialogTitles.size();
    ws.frame.OnPrintShares();
    QCOMPARE(ws.ui.dialogTitles.size(), dialogs + 1); // the options only
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QVERIFY2(ws.ui.messages[0].text.contains("it does not fit"),
             qPrintable(ws.ui.messages[0].text));
}

QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
