// File -> Read a printed share: a picture of a sheet that print made, read
// back through the same job as lumisplit-cli scan, with its progress, its
// Cancel and its refusals shown.

#include "GuiWorkspace.h"

#include <QStatusBar>

using namespace lumisplit;
using namespace lumisplit::test;

namespace {

// A share set of 60 x 40 pixels in `folder`/set and its share 1's sheet
// drawn at 300 dpi as `folder`/sheet-1.png (print numbers its pages); false when a step failed.
bool MakeSheet(const QString& folder) {
    const QString secret = WriteBitmap(folder + "/secret.bmp", 60, 40, [](int row, int column) {
        return row > 8 && row < 30 && column > 10 && column < 45;
    });
    const std::string cli = "env -u DISPLAY " + std::string(LUMISPLIT_CLI);
    return RunCommand(cli + " split " + secret.toStdString() + " --scheme 2-2 --seed 5 -o " +
                      folder.toStdString() + "/set")
                   .exitCode == 0 &&
           RunCommand(cli + " print " + folder.toStdString() +
                      "/set/capa1.bmp --module 0.5mm --dpi 300 --paper 90x100mm -o " +
                      folder.toStdString() + "/sheet.png")
                   .exitCode == 0;
}

} // namespace

class ReadShareTest : public QObject {
    Q_OBJECT
private slots:
    void shareIsReadShownAndChecked();
    void pageWithoutMarksIsRefusedWithItsName();
    void cancelWritesNothing();
};

void ReadShareTest::shareIsReadShownAndChecked() {
    GuiWorkspace ws;
    QVERIFY(MakeSheet(ws.Folder()));
    ws.ui.fileAnswers = {ws.Path("sheet-1.png"), ws.Path("set/read")};
    ws.frame.OnReadPrintedShare();

    QCOMPARE(ws.ui.workSteps, QStringList{"Reading the printed share..."});
    QCOMPARE(ws.frame.LastOutcome(), CFrameCommands::CommandEnd::kDone);
    QCOMPARE(ws.frame.ImageCount(), 1);
    QCOMPARE(ws.frame.ImageName(0), ws.Path("set/read.bmp"));
    const CBmpImage read = ReadBitmap(ws.Path("set/read.bmp"));
    const CBmpImage printed = ReadBitmap(ws.Path("set/capa1.bmp"));
    QCOMPARE(read.Width(), printed.Width());
    QCOMPARE(read.Height(), printed.Height());
    for (int r = 0; r < read.Height(); ++r)
        for (int c = 0; c < read.Width(); ++c)
            QCOMPARE(read.GetPixelBW(r, c), printed.GetPixelBW(r, c));
    VerifyCanvasShows(ws.frame, read);
    // The result: the size read and the set it matches (its description beside the output).
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QVERIFY(ws.ui.messages[0].text.contains("60 x 40 modules"));
    QVERIFY(ws.ui.messages[0].text.contains("it is share 1 of set"));
}

void ReadShareTest::pageWithoutMarksIsRefusedWithItsName() {
    GuiWorkspace ws;
    const QString blank =
        WriteBitmap(ws.Path("blank.bmp"), 300, 400, [](int, int) { return false; });
    ws.ui.fileAnswers = {blank, ws.Path("read.bmp")};
    ws.frame.OnReadPrintedShare();

    QCOMPARE(ws.frame.LastOutcome(), CFrameCommands::CommandEnd::kFailed);
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QVERIFY(ws.ui.messages[0].text.contains("blank.bmp"));
    QVERIFY(ws.ui.messages[0].text.contains("no registration marks"));
    QVERIFY(!ws.Exists("read.bmp"));
    QCOMPARE(ws.frame.ImageCount(), 0);
    QCOMPARE(ws.frame.statusBar()->currentMessage(),
             QString("Reading the printed share failed; nothing was written."));
}

void ReadShareTest::cancelWritesNothing() {
    GuiWorkspace ws;
    QVERIFY(MakeSheet(ws.Folder()));
    ws.ui.fileAnswers = {ws.Path("sheet-1.png"), ws.Path("read.bmp")};
    ws.ui.workScripts.push_back(CancelWork);
    ws.frame.OnReadPrintedShare();

    QCOMPARE(ws.frame.LastOutcome(), CFrameCommands::CommandEnd::kCancelled);
    QVERIFY(!ws.Exists("read.bmp"));
    QVERIFY(ws.ui.messages.empty());
    QCOMPARE(ws.frame.ImageCount(), 0);
    QCOMPARE(ws.frame.statusBar()->currentMessage(),
             QString("Reading the printed share cancelled; nothing was written."));

    // A file dialog closed asks nothing more and runs nothing.
    ws.ui.fileAnswers = {std::nullopt};
    ws.frame.OnReadPrintedShare();
    QCOMPARE(ws.ui.fileDialogs.size(), std::size_t{3});
    QCOMPARE(ws.ui.workSteps.size(), 1);
}

QTEST_MAIN(ReadShareTest)
#include "ReadShareTest.moc"
