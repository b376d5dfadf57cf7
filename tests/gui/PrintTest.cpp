// The print commands of the main window: the options dialog (what it
// foresees, what it remembers), an export of the last share set, printing
// through the preview onto a PDF printer, and the calibration sheet.

#include "GuiWorkspace.h"
#include "princip/DefaultPaper.h"
#include "princip/PrintSetupDialog.h"
#include "princip/SharePrinting.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>

using namespace lumisplit;
using namespace lumisplit::test;

namespace {

// Opens a 16 x 12 secret and encrypts it as a (2,2) set: capa1.bmp, capa2.bmp.
void EncryptSet(GuiWorkspace& ws) {
    // The answer is queued before OnOpenSecretImage because that command takes the next file
    // answer when it asks for the secret. The predicate draws 4 x 4 blocks that alternate, so the
    // 16 x 12 picture is a checkerboard of 4 x 3 blocks.
    ws.ui.fileAnswers.push_back(WriteBitmap(ws.Path("secret.bmp"), 16, 12,
                                            [](int r, int c) { return (r / 4 + c / 4) % 2 == 0; }));
    ws.frame.OnOpenSecretImage();
    ws.frame.OnEncrypt();
}

// If the field is missing, the QVERIFY records the failure and returns from this helper only. The
// calling test goes on, and later checks then fail on their own.
void SetText(QDialog& dialog, const char* name, const QString& text) {
    auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    QVERIFY(edit != nullptr);
    edit->setText(text);
}

// This only asks whether poppler's pdftotext runs. Tests use it to skip their text checks, rather
// than fail, on machines without it.
bool HavePdfText() {
    return RunCommand("pdftotext -v").exitCode == 0;
}

// The "-" output argument sends the extracted text to standard output, which RunCommand captures.
std::string PdfText(const QString& pdf) {
    return RunCommand("pdftotext '" + pdf.toStdString() + "' -").out;
}

// The options a print dialog shows: paper, resolution and module.
struct Shown {
    QString paper;
    int dpi = 0;
    QString module; // empty for the calibration sheet, which has none
};

// The paper combo and dpi spin box are used without a null check, because every target has them
// (bothTargetsAskPaperAndResolution checks this). The module field is absent on the calibration
// sheet, so it reads as an empty string there.
Shown ShownIn(QDialog& dialog) {
    auto* module = dialog.findChild<QLineEdit*>("module");
    return {dialog.findChild<QComboBox*>("paper")->currentText(),
            dialog.findChild<QSpinBox*>("dpi")->value(), module ? module->text() : QString()};
}

// Prints whatever the preview shows into a PDF and ends the preview as its
// Print button does.
ScriptedInteraction::DialogScript PrintToPdf(const QString& pdf) {
    // The path is captured by value because the script runs later, when the preview opens, after
    // this function has returned.
    return [pdf](QDialog& dialog) {
        auto& preview = static_cast<QPrintPreviewDialog&>(dialog);
        // Sending the preview's printer to a PDF file lets the test print with no real printer and
        // read the result back.
        preview.printer()->setOutputFormat(QPrinter::PdfFormat);
        preview.printer()->setOutputFileName(pdf);
        auto* widget = preview.findChild<QPrintPreviewWidget*>();
        QVERIFY(widget != nullptr);
        // This renders the previewed pages onto that printer. Accepting afterwards ends the
        // preview as its Print button would, so the command sees a completed print.
        widget->print();
        dialog.accept();
    };
}

// The calibration command is found by its object name. qFatal stops the whole run, since a
// reference must be returned and no test can go on without it.
QAction& CalibrationCommand(GuiWorkspace& ws) {
    auto* action = ws.frame.findChild<QAction*>("2007");
    if (action == nullptr)
        qFatal("no calibration command");
    return *action;
}

} // namespace

// QTest runs each private slot as a test in declaration order. A slot ending in _data supplies the
// rows for the slot of the same name without that suffix.
class PrintTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void exportLaysOutTheLastShareSet();
    void wrongFieldKeepsTheDialogOpen();
    void emptyModuleTakesTheLargestThatFits();
    void bothTargetsAskPaperAndResolution();
    void enterTakesTheSharesShown();
    void printingDrawsEverySheetThroughThePreview();
    void aSetThatCannotBePrintedOpensNoPreview();
    void dialogForeseesWhatWillBePrinted_data();
    void dialogForeseesWhatWillBePrinted();
    void dialogRemembersTheLastRun();
    void choosingFilesAsksOneAfterAnother();
    void withoutAPrinterThePaperIsTheSystems_data();
    void withoutAPrinterThePaperIsTheSystems();
    void printingSaysWhatBecameOfTheSheets_data();
    void printingSaysWhatBecameOfTheSheets();
    void calibrationSheetIsTheCommandLinesSheet_data();
    void calibrationSheetIsTheCommandLinesSheet();
    void stopIsSaidInTheStatusBar_data();
    void stopIsSaidInTheStatusBar();
    void sheetsThatGoOutTakeBackAnEarlierStop();

private:
    // This temporary folder lives as long as the test object and holds every settings file the
    // dialogs write.
    TempDir m_settingsFolder;
};

// The dialogs remember their options: never in the user's own settings.
void PrintTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // Both formats are redirected, because the default QSettings constructor used by the
    // application may use the native one.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(m_settingsFolder.path().string()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString(m_settingsFolder.path().string()));
    // This guards init(). Its clear() would otherwise wipe the user's real settings, so the run
    // only goes on once the redirect is seen to hold.
    QVERIFY(QSettings(kApplicationName, kApplicationName)
                .fileName()
                .startsWith(QString::fromStdString(m_settingsFolder.path().string())));
}

// This runs before every test function and before each of its data rows.
void PrintTest::init() {
    QSettings(kApplicationName, kApplicationName).clear(); // every test starts as a first run
}

void PrintTest::exportLaysOutTheLastShareSet() {
    GuiWorkspace ws;
    EncryptSet(ws);
    QStringList offered;
    // Dialog scripts are consumed in the order dialogs open. This one answers the options dialog,
    // and the file answer below answers the save dialog that follows.
    ws.ui.dialogScripts.push_back([&offered](QDialog& dialog) {
        // The shares field opens filled with the set just encrypted, one path per line.
        offered = dialog.findChild<QPlainTextEdit*>("shares")->toPlainText().split('\n');
        // At the default 600 dpi, 0.25 mm is 5.9 dots. The PDF text checked below says 0.254 mm,
        // which is 6 dots of 25.4/600 mm.
        SetText(dialog, "module", "0.25mm");
        SetText(dialog, "title", "Film test");
        dialog.accept();
    });
    ws.ui.fileAnswers.push_back(ws.Path("sheets")); // no extension: a PDF
    ws.ui.messages.clear();
    ws.frame.OnExportShares();
    QCOMPARE(offered, (QStringList{ws.Path("capa1.bmp"), ws.Path("capa2.bmp")}));
    QVERIFY(ws.Exists("sheets.pdf"));
    // The single message must name the file actually written, with the added extension.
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
        // accept() validates the fields here. When it refuses, the dialog is still visible
        // afterwards, which is what stayedOpen records.
        dialog.accept();
        stayedOpen = dialog.isVisible();
        error = dialog.findChild<QLabel*>("error")->text();
    });
    // The count is taken after EncryptSet's own file question, so the comparison counts only
    // questions asked by this export.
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
        // A module of only spaces counts as empty and leaves the option unset, so the largest
        // module that fits is used.
        SetText(dialog, "module", "  ");
        dialog.accept();
        // This is read after accept(), because the options are filled in when the dialog is
        // accepted.
        moduleGiven = static_cast<CPrintSetupDialog&>(dialog).m_options.module.has_value();
    });
    ws.ui.fileAnswers.push_back(ws.Path("sheets.pdf"));
    ws.frame.OnExportShares();
    QVERIFY(!moduleGiven);
    QVERIFY(ws.Exists("sheets.pdf"));
    if (HavePdfText()) {
        // A small set: 0.5 mm caps the module, 11 dots at 600 dpi.
        const std::string text = PdfText(ws.Path("sheets.pdf"));
        // 11 dots of 25.4/600 mm each make 0.4657 mm, printed as 0.466.
        QVERIFY2(text.find("0.466 mm (11 dots at 600 dpi)") != std::string::npos, text.c_str());
    }
}

void PrintTest::bothTargetsAskPaperAndResolution() {
    ScriptedInteraction ui;
    for (const auto target : {CPrintSetupDialog::Target::kPrinter, CPrintSetupDialog::Target::kFile,
                              CPrintSetupDialog::Target::kCalibration}) {
        // Each dialog is built directly and never shown or executed. The fields are driven and
        // accept() is called on the object itself.
        CPrintSetupDialog dialog(ui, {QStringLiteral("capa1.bmp")}, target, {});
        auto* paper = dialog.findChild<QComboBox*>("paper");
        auto* dpi = dialog.findChild<QSpinBox*>("dpi");
        QVERIFY(paper != nullptr && dpi != nullptr);
        // isVisibleTo is used because the dialog itself is never shown, so isVisible would be
        // false for every child.
        QVERIFY(paper->isVisibleTo(&dialog));
        QVERIFY(dpi->isVisibleTo(&dialog));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        // Ok as the default button is what makes Enter accept the dialog, as
        // enterTakesTheSharesShown relies on.
        QVERIFY(buttons->button(QDialogButtonBox::Ok)->isDefault());
        QVERIFY(buttons->button(QDialogButtonBox::Cancel) != nullptr);
        paper->setCurrentText(QStringLiteral("Letter"));
        dpi->setValue(300);
        const bool shares = target != CPrintSetupDialog::Target::kCalibration;
        QCOMPARE(dialog.findChild<QLineEdit*>("module") != nullptr, shares);
        if (shares)
            SetText(dialog, "module", "4dots");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_options.paper.name, std::string("Letter"));
        QCOMPARE(dialog.m_options.dpi, 300);
        QCOMPARE(dialog.m_options.module.has_value(), shares);
        if (shares)
            QCOMPARE(dialog.m_options.module->Dots(300), 4.0);
    }
}

void PrintTest::enterTakesTheSharesShown() {
    // Enter on the dialog as it opens prints the set it shows, rather than
    // typing a new line into (and so emptying) the list; without a set the
    // list takes the keys.
    ScriptedInteraction ui;
    const QStringList set{QStringLiteral("capa1.bmp"), QStringLiteral("capa2.bmp")};
    CPrintSetupDialog given(ui, set, CPrintSetupDialog::Target::kFile, {});
    given.show();
    // The window must be exposed before the key is sent, so that a widget holds focus to receive
    // it.
    QVERIFY(QTest::qWaitForWindowExposed(&given));
    QVERIFY(given.focusWidget() != nullptr);
    QTest::keyClick(given.focusWidget(), Qt::Key_Return);
    QCOMPARE(given.result(), int(QDialog::Accepted));
    // The list is unchanged: Return accepted the dialog instead of adding a line to the focused
    // field.
    QCOMPARE(given.m_shareFiles, set);

    CPrintSetupDialog none(ui, {}, CPrintSetupDialog::Target::kFile, {});
    none.show();
    QVERIFY(QTest::qWaitForWindowExposed(&none));
    // Without a set, focus starts in the shares list so that paths can be typed at once.
    QCOMPARE(none.focusWidget(), none.findChild<QPlainTextEdit*>("shares"));
}

void PrintTest::printingDrawsEverySheetThroughThePreview() {
    GuiWorkspace ws;
    EncryptSet(ws);
    ws.ui.dialogScripts.push_back([](QDialog& dialog) { dialog.accept(); }); // the options
    const QString pdf = ws.Path("printed.pdf");
    ws.ui.dialogScripts.push_back(PrintToPdf(pdf));
    ws.frame.OnPrintShares();
    // Two dialogs in all, the options then the preview, each answered by its own script in order.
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
    // The count is taken first, so the check below is relative to whatever dialogs earlier steps
    // opened.
    const qsizetype dialogs = ws.ui.dialogTitles.size();
    // Sixteen modules of 20 mm make 320 mm, longer than either side of A4 (210 x 297 mm) or of
    // Letter, so the sheet cannot fit either way round.
    ws.frame.OnPrintShares();
    QCOMPARE(ws.ui.dialogTitles.size(), dialogs + 1); // the options only
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QVERIFY2(ws.ui.messages[0].text.contains("it does not fit"),
             qPrintable(ws.ui.messages[0].text));
}

// Worked through the first two rows: 4 dots at 600 dpi is 0.169 mm, so 16 x 12 modules make 2.7 x
// 2.0 mm, shown as 3 x 2. At 300 dpi a dot is 0.339 mm, giving 5.4 x 4.1, shown as 5 x 4.
void PrintTest::dialogForeseesWhatWillBePrinted_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("foreseen");
    // The set: two shares of 16 x 12 pixels.
    QTest::newRow("4 dots at 600 dpi") << 600 << "A4"
                                       << "4dots"
                                       << "2 sheets: module 0.169 mm, each share 3 x 2 mm on A4";
    QTest::newRow("4 dots at 300 dpi on Letter")
        << 300 << "Letter"
        << "4dots"
        << "2 sheets: module 0.339 mm, each share 5 x 4 mm on Letter";
    // The card row reuses the 0.466 mm module: 16 and 12 modules give 7.45 x 5.59 mm, shown as 7 x
    // 6. The label writes the paper as 100x150 mm.
    QTest::newRow("the largest that fits a card")
        << 600 << "100x150mm"
        << ""
        << "2 sheets: module 0.466 mm, each share 7 x 6 mm on 100x150 mm";
    QTest::newRow("too large for the paper") << 600 << "A4"
                                             << "20mm"
                                             << "it does not fit";
    // For a paper name the dialog does not take, the test expects the label to be empty.
    QTest::newRow("no such paper") << 600 << "B5"
                                   << ""
                                   << "";
}

// The job's own plan, said in the dialog as its fields change, before
// anything is printed.
void PrintTest::dialogForeseesWhatWillBePrinted() {
    QFETCH(int, dpi);
    QFETCH(QString, paper);
    QFETCH(QString, module);
    QFETCH(QString, foreseen);
    GuiWorkspace ws;
    EncryptSet(ws);
    QString first;
    QString shown;
    // The script never accepts, so no file question follows and nothing is exported; only the
    // label's text is read.
    ws.ui.dialogScripts.push_back([&](QDialog& dialog) {
        auto* size = dialog.findChild<QLabel*>("printedSize");
        QVERIFY(size != nullptr);
        // This first read is taken before any field changes, showing that the label is filled as
        // soon as the dialog opens.
        first = size->text();
        SetText(dialog, "module", module);
        dialog.findChild<QSpinBox*>("dpi")->setValue(dpi);
        dialog.findChild<QComboBox*>("paper")->setCurrentText(paper);
        shown = size->text();
    });
    ws.frame.OnExportShares();
    QVERIFY2(first.startsWith("2 sheets: module "), qPrintable(first));
    // An empty expectation must match exactly. The others need only appear somewhere in the label.
    if (foreseen.isEmpty())
        QCOMPARE(shown, foreseen);
    else
        QVERIFY2(shown.contains(foreseen), qPrintable(shown));
}

void PrintTest::dialogRemembersTheLastRun() {
    GuiWorkspace ws;
    EncryptSet(ws);
    // The script writes to the local shown by reference. It runs while command() is still on the
    // stack, so shown is filled before it is returned.
    const auto reopen = [&ws](const std::function<void()>& command) {
        Shown shown;
        // This script only reads the fields and never accepts, so reopening a dialog only to look
        // at it leaves what is remembered as it was.
        ws.ui.dialogScripts.push_back([&shown](QDialog& dialog) { shown = ShownIn(dialog); });
        command();
        return shown;
    };
    const auto exportShares = [&ws] { ws.frame.OnExportShares(); };
    const auto calibrate = [&ws] { CalibrationCommand(ws).trigger(); };

    // A first run starts from the system's paper.
    Shown shown = reopen(exportShares);
    // After init's clear this is a first run, so the paper comes from DefaultPaper and the module
    // is empty.
    QCOMPARE(shown.paper, PaperText(DefaultPaper()));
    QCOMPARE(shown.dpi, 600);
    QCOMPARE(shown.module, QString());

    // What a run was accepted with is where the next starts, the
    // calibration sheet's paper and resolution included.
    ws.ui.dialogScripts.push_back([](QDialog& dialog) {
        dialog.findChild<QComboBox*>("paper")->setCurrentText("Letter");
        dialog.findChild<QSpinBox*>("dpi")->setValue(300);
        SetText(dialog, "module", "4dots");
        // The marks checkbox is changed too, so that the print dialog below can show it is
        // remembered from the export.
        dialog.findChild<QCheckBox*>("marks")->setChecked(false);
        dialog.accept();
    });
    ws.ui.fileAnswers.push_back(ws.Path("sheets.pdf"));
    ws.frame.OnExportShares();
    QVERIFY(ws.Exists("sheets.pdf"));
    bool marks = true;
    ws.ui.dialogScripts.push_back([&](QDialog& dialog) {
        shown = ShownIn(dialog);
        marks = dialog.findChild<QCheckBox*>("marks")->isChecked();
    });
    // The print dialog opens with what the export was accepted with; its script does not accept,
    // so no preview follows.
    ws.frame.OnPrintShares();
    QCOMPARE(shown.paper, QString("Letter"));
    QCOMPARE(shown.dpi, 300);
    QCOMPARE(shown.module, QString("4dots"));
    QVERIFY(!marks);
    // The calibration sheet takes paper and resolution from the same remembered run, although it
    // has no module.
    shown = reopen(calibrate);
    QCOMPARE(shown.paper, QString("Letter"));
    QCOMPARE(shown.dpi, 300);

    // A cancelled run changes nothing.
    ws.ui.dialogScripts.push_back([](QDialog& dialog) {
        dialog.findChild<QComboBox*>("paper")->setCurrentText("A4");
        dialog.findChild<QSpinBox*>("dpi")->setValue(1200);
        // Rejecting the dialog must discard the A4 and 1200 dpi typed above.
        dialog.reject();
    });
    ws.frame.OnPrintShares();
    shown = reopen(exportShares);
    QCOMPARE(shown.paper, QString("Letter"));
    QCOMPARE(shown.dpi, 300);
}

void PrintTest::choosingFilesAsksOneAfterAnother() {
    GuiWorkspace ws;
    EncryptSet(ws);
    QString shares;
    QString foreseen;
    ws.ui.dialogScripts.push_back([&](QDialog& dialog) {
        // The answers are set inside the script because the choose button asks only now. The file
        // comes first, then nullopt, which ends the questions.
        ws.ui.fileAnswers = {ws.Path("capa2.bmp"), std::nullopt};
        dialog.findChild<QPushButton*>("choose")->click();
        shares = dialog.findChild<QPlainTextEdit*>("shares")->toPlainText();
        foreseen = dialog.findChild<QLabel*>("printedSize")->text();
    });
    ws.frame.OnExportShares();
    // Choosing replaces the list instead of adding to it, so only capa2.bmp remains and the
    // forecast drops to one sheet.
    QCOMPARE(shares, ws.Path("capa2.bmp"));
    QVERIFY2(foreseen.startsWith("1 sheet: module"), qPrintable(foreseen));
    // Each question starts where the last answer was.
    const std::size_t asked = ws.ui.fileDialogs.size();
    // The last two file questions are the choose button's. The first starts at capa1.bmp, and the
    // second at capa2.bmp, the answer just given.
    QCOMPARE(ws.ui.fileDialogs[asked - 2].startPath, ws.Path("capa1.bmp"));
    QCOMPARE(ws.ui.fileDialogs[asked - 1].startPath, ws.Path("capa2.bmp"));
}

void PrintTest::withoutAPrinterThePaperIsTheSystems_data() {
    QTest::addColumn<QByteArray>("papersize"); // empty: not set
    QTest::addColumn<QString>("paper");
    QTest::newRow("letter") << QByteArray("letter") << "Letter";
    QTest::newRow("a4") << QByteArray("a4") << "A4";
    // An unknown PAPERSIZE value falls back to A4.
    QTest::newRow("a name we do not know") << QByteArray("b7") << "A4";
}

void PrintTest::withoutAPrinterThePaperIsTheSystems() {
    // The command line's rule, so both programs start from the same paper.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer, whose paper comes first");
    QFETCH(QByteArray, papersize);
    QFETCH(QString, paper);
    const QByteArray before = qgetenv("PAPERSIZE");
    const bool wasSet = qEnvironmentVariableIsSet("PAPERSIZE");
    qputenv("PAPERSIZE", papersize);
    const QString found = QString::fromStdString(DefaultPaper().name);
    // The variable is restored before the QCOMPARE, because a failing comparison returns at once
    // and would leave PAPERSIZE changed for the rows and tests after it.
    if (wasSet)
        qputenv("PAPERSIZE", before);
    else
        qunsetenv("PAPERSIZE");
    QCOMPARE(found, paper);
}

void PrintTest::printingSaysWhatBecameOfTheSheets_data() {
    QTest::addColumn<bool>("calibration");
    QTest::addColumn<bool>("printed"); // else the preview is closed
    QTest::addColumn<QString>("said"); // %1: the PDF
    QTest::newRow("shares printed") << false << true << "Printed 2 sheets to %1.";
    QTest::newRow("calibration sheet printed") << true << true << "Printed 1 sheet to %1.";
    QTest::newRow("shares not printed") << false << false << "Printing was cancelled.";
    QTest::newRow("calibration sheet not printed") << true << false << "Printing was cancelled.";
}

void PrintTest::printingSaysWhatBecameOfTheSheets() {
    QFETCH(bool, calibration);
    QFETCH(bool, printed);
    QFETCH(QString, said);
    GuiWorkspace ws;
    EncryptSet(ws);
    const QString pdf = ws.Path("printed.pdf");
    ws.ui.dialogScripts.push_back([](QDialog& dialog) { dialog.accept(); }); // the options
    // The non-printing script returns without printing, so the preview is closed with nothing
    // printed.
    ws.ui.dialogScripts.push_back(printed ? PrintToPdf(pdf) : [](QDialog&) {});
    ws.ui.messages.clear();
    if (calibration)
        CalibrationCommand(ws).trigger();
    else
        ws.frame.OnPrintShares();
    QCOMPARE(ws.Exists("printed.pdf"), printed);
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    // The PDF path is substituted only where the expected text has a placeholder.
    QCOMPARE(ws.ui.messages[0].text, said.contains("%1") ? said.arg(pdf) : said);
    if (printed && calibration && HavePdfText())
        QVERIFY(PdfText(pdf).find("Calibration sheet at 600 dpi") != std::string::npos);
}

void PrintTest::calibrationSheetIsTheCommandLinesSheet_data() {
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("foreseen");
    QTest::newRow("Letter") << "Letter"
                            << "1 sheet: modules 0.254 to 0.677 mm on Letter";
    QTest::newRow("too small a paper") << "60x60mm"
                                       << "Cannot print on 60x60 mm";
}

// Exported through the job the command line prints with: the same sheet,
// or the same refusal.
void PrintTest::calibrationSheetIsTheCommandLinesSheet() {
    // No set is encrypted first, because the calibration sheet needs no shares.
    QFETCH(QString, paper);
    QFETCH(QString, foreseen);
    GuiWorkspace ws;
    QString shown;
    ws.ui.dialogScripts.push_back([&](QDialog& dialog) {
        dialog.findChild<QSpinBox*>("dpi")->setValue(300);
        dialog.findChild<QComboBox*>("paper")->setCurrentText(paper);
        // Index 1 of sendTo sends the sheet to a file, as in stopIsSaidInTheStatusBar, so a save
        // question follows.
        dialog.findChild<QComboBox*>("sendTo")->setCurrentIndex(1);
        shown = dialog.findChild<QLabel*>("printedSize")->text();
        dialog.accept();
    });
    ws.ui.fileAnswers.push_back(ws.Path("calibration"));
    CalibrationCommand(ws).trigger();
    QVERIFY2(shown.startsWith(foreseen), qPrintable(shown));

    // The command-line program is run with the same dpi and paper. Its exit code decides whether
    // the window was right to refuse.
    const CommandResult cli =
        RunCommand(std::string(LUMISPLIT_CLI) + " print --calibration --dpi 300 --paper '" +
                   paper.toStdString() + "' -o '" + ws.Path("cli.pdf").toStdString() + "'");
    const bool refused = cli.exitCode != 0;
    QCOMPARE(ws.Exists("calibration.pdf"), !refused);
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    const QString message = ws.ui.messages[0].text;
    if (refused) {
        // A refusal must use the same words: the window's message has to appear in the command
        // line's error output.
        QVERIFY2(QString::fromStdString(cli.err).contains(message), qPrintable(message));
        return;
    }
    QVERIFY2(message.contains(ws.Path("calibration.pdf")), qPrintable(message));
    if (HavePdfText())
        QCOMPARE(PdfText(ws.Path("calibration.pdf")), PdfText(ws.Path("cli.pdf")));
}

void PrintTest::stopIsSaidInTheStatusBar_data() {
    QTest::addColumn<QString>("command"); // print, export, calibration (to printer or file)
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("shown");
    const QString printCancelled = "Printing was cancelled.";
    const QString exportCancelled = "Export cancelled; nothing was written.";
    const QString exportFailed = "Export failed; nothing was written.";
    QTest::newRow("print, options cancelled") << "print"
                                              << "options" << printCancelled;
    QTest::newRow("print, preview closed") << "print"
                                           << "preview" << printCancelled;
    QTest::newRow("print refused") << "print"
                                   << "refused"
                                   << "Printing failed; nothing was printed.";
    QTest::newRow("export, options cancelled") << "export"
                                               << "options" << exportCancelled;
    QTest::newRow("export, no file chosen") << "export"
                                            << "file" << exportCancelled;
    QTest::newRow("export refused") << "export"
                                    << "refused" << exportFailed;
    QTest::newRow("calibration, options cancelled") << "calibration"
                                                    << "options" << printCancelled;
    QTest::newRow("calibration to the printer, preview closed") << "calibration"
                                                                << "preview" << printCancelled;
    QTest::newRow("calibration to a file, no file chosen") << "calibration to file"
                                                           << "file" << exportCancelled;
    QTest::newRow("calibration to a file refused") << "calibration to file"
                                                   << "refused" << exportFailed;
}

// Whatever stops a print command, the main window's status bar says so.
void PrintTest::stopIsSaidInTheStatusBar() {
    QFETCH(QString, command);
    QFETCH(QString, how);
    QFETCH(QString, shown);
    GuiWorkspace ws;
    EncryptSet(ws);
    const bool calibration = command.startsWith("calibration");
    // The one script answers the options dialog. A preview, or a save question left without an
    // answer, ends the command unfinished.
    ws.ui.dialogScripts.push_back([&](QDialog& dialog) {
        if (how == "options") {
            dialog.reject();
            return;
        }
        if (calibration) {
            dialog.findChild<QComboBox*>("sendTo")->setCurrentIndex(command.endsWith("file") ? 1
                                                                                             : 0);
            if (how == "refused")
                dialog.findChild<QComboBox*>("paper")->setCurrentText("60x60mm");
        } else if (how == "refused") {
            SetText(dialog, "module", "20mm");
        }
        dialog.accept();
    }); // a preview, when one opens, has no script: it is closed
    // For the no-file-chosen rows no answer is queued, so the save question is cancelled. In the
    // print rows the queued answer is never asked for.
    if (how != "file")
        ws.ui.fileAnswers.push_back(ws.Path("sheets.pdf"));
    if (calibration)
        CalibrationCommand(ws).trigger();
    else if (command == "print")
        ws.frame.OnPrintShares();
    else
        ws.frame.OnExportShares();

    QCOMPARE(ws.frame.statusBar()->currentMessage(), shown);
    // No row may leave a file behind, whether it was cancelled, closed or refused.
    QVERIFY(!ws.Exists("sheets.pdf"));
}

// A stop's line goes once sheets go out; the figures of the set just written
// stay.
void PrintTest::sheetsThatGoOutTakeBackAnEarlierStop() {
    GuiWorkspace ws;
    EncryptSet(ws);
    // The status bar line just after encryption holds the set's figures, which a successful export
    // must leave in place.
    const QString figures = ws.frame.statusBar()->currentMessage();
    const auto exportTo = [&ws](const QString& name) {
        ws.ui.dialogScripts.push_back([](QDialog& dialog) { dialog.accept(); });
        ws.ui.fileAnswers.push_back(ws.Path(name));
        ws.frame.OnExportShares();
        QVERIFY(ws.Exists(name));
    };
    exportTo("first.pdf");
    QCOMPARE(ws.frame.statusBar()->currentMessage(), figures);

    // With no script queued, the options dialog ends unaccepted, and the stop's line replaces the
    // figures.
    ws.frame.OnExportShares(); // no script: the options dialog is cancelled
    QCOMPARE(ws.frame.statusBar()->currentMessage(),
             QString("Export cancelled; nothing was written."));
    exportTo("second.pdf");
    const QString shown = ws.frame.statusBar()->currentMessage();
    // The next successful export takes the stop back, and the line starts with the set's figures
    // again.
    QVERIFY2(shown.startsWith("Shares of this picture: "), qPrintable(shown));
}

// QTEST_MAIN supplies main(), which creates the application object and runs every test slot of
// PrintTest.
QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
