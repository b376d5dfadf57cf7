// The main window printing through a real print service (a cupsd of the
// test's own whose default printer is a PDF printer holding Letter): the
// sheets are laid out on the printer's paper, come out at true size as
// vectors and are titled with their set; a sheet the printer's paper cannot
// hold is refused before any preview, naming the largest module that fits.

#include "GuiWorkspace.h"
#include "print/PageLayout.h"
#include "print/Raster.h"
#include "print/TrueSize.h"
#include "support/PrivateCups.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>

using namespace lumisplit;
using namespace lumisplit::test;

namespace {

constexpr int kDpi = 600;

// A 16 x 12 secret encrypted as a (2,2) set: capa1.bmp, capa2.bmp.
void EncryptSet(GuiWorkspace& ws) {
    ws.ui.fileAnswers.push_back(WriteBitmap(ws.Path("secret.bmp"), 16, 12,
                                            [](int r, int c) { return (r / 4 + c / 4) % 2 == 0; }));
    ws.frame.OnOpenSecretImage();
    ws.frame.OnEncrypt();
}

std::string Info(const std::string& pdf) {
    return RunCommand("pdfinfo '" + pdf + "'").out;
}

} // namespace

class PrintQueueTest : public QObject {
    Q_OBJECT
public:
    explicit PrintQueueTest(const PrivateCups& cups) : m_cups(cups) {}

private slots:
    void initTestCase();
    void init();
    void printsOnThePrintersPaperAtTrueSize();
    void aSheetThePrinterCannotHoldIsRefusedBeforeThePreview();

private:
    const PrivateCups& m_cups;
    TempDir m_settingsFolder;
};

// The dialogs remember their options: never in the user's own settings.
void PrintQueueTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = QString::fromStdString(m_settingsFolder.path().string());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

void PrintQueueTest::init() {
    if (!m_cups.Unavailable().empty())
        QSKIP(m_cups.Unavailable().c_str());
    if (!HavePoppler())
        QSKIP("pdftoppm/pdfinfo not found (Debian package poppler-utils)");
    QSettings(kApplicationName, kApplicationName).clear();
    m_cups.ClearPrinted();
}

void PrintQueueTest::printsOnThePrintersPaperAtTrueSize() {
    GuiWorkspace ws;
    EncryptSet(ws);
    QString shownPaper;
    bool paperFixed = false;
    ws.ui.dialogScripts.push_back([&](QDialog& dialog) {
        auto* paper = dialog.findChild<QComboBox*>("paper");
        shownPaper = paper->currentText();
        paperFixed = !paper->isEnabled();
        dialog.accept();
    });
    QString printerName;
    ws.ui.dialogScripts.push_back([&printerName](QDialog& dialog) {
        auto& preview = static_cast<QPrintPreviewDialog&>(dialog);
        printerName = preview.printer()->printerName();
        preview.findChild<QPrintPreviewWidget*>()->print();
        dialog.accept();
    });
    ws.frame.OnPrintShares();
    QCOMPARE(shownPaper, QString("Letter"));
    QVERIFY(paperFixed);
    QCOMPARE(printerName, QString("lumisplit-letter"));

    const std::vector<std::string> printed = m_cups.PrintedAfterJobs();
    QCOMPARE(printed.size(), std::size_t{1});
    const std::string info = Info(printed[0]);
    QVERIFY2(info.find("612 x 792 pts") != std::string::npos, info.c_str());
    QVERIFY2(info.find("scheme (2,2): shares 1, 2 of 2") != std::string::npos, info.c_str());
    const CommandResult images = RunCommand("pdfimages -list '" + printed[0] + "'");
    QVERIFY2(std::count(images.out.begin(), images.out.end(), '\n') == 2, images.out.c_str());

    print::PrintOptions options;
    options.paper = print::Letter();
    std::vector<CBmpImage> shares;
    for (const char* name : {"capa1.bmp", "capa2.bmp"})
        shares.push_back(ReadBitmap(ws.Path(name)));
    const Result<print::SheetPlan> plan =
        print::PlanSheets(shares[0].Width(), shares[0].Height(), options, "test");
    QVERIFY(plan);
    const std::filesystem::path raster = ws.Path("raster").toStdString();
    std::filesystem::create_directories(raster);
    const std::vector<Raster> pages = RasterisePdf(printed[0], kDpi, raster.string());
    const std::string mismatches = TrueSizeMismatches(pages, *plan, shares, kDpi, 2.0 * kDpi);
    QVERIFY2(mismatches.empty(), mismatches.c_str());
}

void PrintQueueTest::aSheetThePrinterCannotHoldIsRefusedBeforeThePreview() {
    GuiWorkspace ws;
    EncryptSet(ws);
    // 16 modules of 15 mm: 240 mm, wider than Letter's 215.9 mm.
    ws.ui.dialogScripts.push_back([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("module")->setText("15mm");
        dialog.accept();
    });
    ws.ui.messages.clear();
    const qsizetype dialogs = ws.ui.dialogTitles.size();
    ws.frame.OnPrintShares();
    QCOMPARE(ws.ui.dialogTitles.size(), dialogs + 1); // the options only: no preview
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    const QString& said = ws.ui.messages[0].text;
    QVERIFY2(said.contains("on Letter") && said.contains("the largest module that fits is"),
             qPrintable(said));
    QVERIFY(m_cups.PrintedAfterJobs().empty());
}

int main(int argc, char** argv) {
    // Started before Qt first asks the print service for its printers.
    PrivateCups cups;
    if (cups.Unavailable().empty())
        cups.SetDefault("lumisplit-letter");
    QApplication app(argc, argv);
    PrintQueueTest test(cups);
    return QTest::qExec(&test, argc, argv);
}

#include "PrintQueueTest.moc"
