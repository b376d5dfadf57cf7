// The Combine command: count dialog, layer dialogs, hand-off file, viewer
// starts, the stacked result, and the ways it stops. Viewers start only once
// every layer is picked and stacked: a combine that stops leaves none open.

#include "GuiWorkspace.h"
#include "shares/Stack.h"
#include "support/GiantPictures.h"

#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

using namespace lumisplit;
using namespace lumisplit::test;

namespace {

// Drives the main frame's Combine command through a GuiWorkspace whose scripted ui answers
// dialogs, file choices and viewer starts, and records what was asked. OnCombineShares asks for a
// layer count, then one file per layer, reads and stacks them, and writes resultado.bmp. For each
// layer it then rewrites kov.ini and starts an oculet viewer, and it lists the result. Tests check
// this order, the message and status-bar text for each way the command stops, and that a stop
// writes no result and starts no viewer. Expected fault texts come from the core's own reads and
// stacking, so they match exactly.
const QString kCannotCombine = QStringLiteral("No se pueden combinar las imágenes. ");

QString HandOff(const GuiWorkspace& ws) {
    // Reads the hand-off file as Latin-1; a missing file gives an empty string, so it can be
    // sampled at any moment.
    QFile file(ws.Path("kov.ini"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

} // namespace

class CombineTest : public QObject {
    Q_OBJECT
private slots:
    void twoLayers();
    void cancelledThirdLayer();
    void escapeOnTheCountEndsAtOnce();
    void viewerThatCannotStartStopsNothing();
    void resultThatCannotBeWrittenIsNotListed();
    void badLayerStops_data();
    void badLayerStops();
    void layersOverTheirBudgetAreRefusedFromTheirHeaders();
    void stopIsSaidInTheStatusBar_data();
    void stopIsSaidInTheStatusBar();
};

void CombineTest::twoLayers() {
    GuiWorkspace ws;
    const QString white = WriteBitmap(ws.Path("white.bmp"), 4, 3, [](int, int) { return false; });
    const QString dot =
        WriteBitmap(ws.Path("dot.bmp"), 4, 3, [](int r, int c) { return r == 1 && c == 2; });
    ws.ui.fileAnswers = {white, dot};
    QString proposed;
    ws.ui.dialogScripts.push_back([&proposed](QDialog& dialog) {
        // Reads the count the dialog proposes, from the line edit named "2021", before replacing
        // it.
        proposed = dialog.findChild<QLineEdit*>("2021")->text();
        SetEditText(dialog, "2021", "2");
        PressOk(dialog);
    });
    QStringList digitsAtStart;
    bool resultBeforeViewers = false;
    ws.ui.onStart = [&](const ScriptedInteraction::Start&) {
        // Sampled as each viewer starts: the hand-off file holds 1 for the first start and 2 for
        // the second, so it is rewritten before every start.
        digitsAtStart << HandOff(ws);
        resultBeforeViewers = ws.Exists("resultado.bmp");
    };
    ws.frame.OnCombineShares();

    QCOMPARE(proposed, QString("2")); // the current n
    // One dialog with an empty title, the count dialog; the layers are chosen in file dialogs
    // instead.
    QCOMPARE(ws.ui.dialogTitles, QStringList{QString()});
    QCOMPARE(ws.ui.fileDialogs.size(), std::size_t{2});
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(ws.ui.fileDialogs[i].title, QString("Seleccione la capa %1").arg(i + 1));
        QCOMPARE(ws.ui.fileDialogs[i].filter, QString("Bitmap Files(*.bmp);;All Files(*.*)"));
        QVERIFY(ws.ui.fileDialogs[i].mustExist);
    }
    // The second layer's dialog opens at the first layer's path.
    QCOMPARE(ws.ui.fileDialogs[1].startPath, white);

    QCOMPARE(digitsAtStart, (QStringList{"1", "2"}));
    QVERIFY(resultBeforeViewers);
    QCOMPARE(HandOff(ws), QString("2"));
    QCOMPARE(ws.ui.starts.size(), std::size_t{2});
    // Each viewer is given its own share: one that reads the hand-off file
    // late cannot show the next one's.
    const QStringList layers{white, dot};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(QFileInfo(ws.ui.starts[i].program).fileName(), QString("oculet"));
        // The index passed counts from 0, while the hand-off file counted from 1.
        QCOMPARE(ws.ui.starts[i].arguments,
                 (QStringList{"--cascade", QString::number(i), layers[i]}));
    }

    const CBmpImage result = ReadBitmap(ws.Path("resultado.bmp"));
    QCOMPARE(result.Width(), 4);
    QCOMPARE(result.Height(), 3);
    // The white layer adds no black, so the stacked result is the dot alone: black at row 1,
    // column 2.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(result.GetPixelBW(r, c), (r == 1 && c == 2) ? 'b' : 'w');
    QCOMPARE(ws.frame.ImageCount(), 1);
    QCOMPARE(ws.frame.ImageName(0), QString("resultado.bmp"));
    QCOMPARE(ws.frame.ImageSelector().itemText(0), QString("resultado.bmp"));
    QCOMPARE(ws.frame.ImageSelector().currentIndex(), 0);
    QCOMPARE(ws.frame.CurrentImagePath(), std::string("resultado.bmp"));
    // The canvas shows the result's one black pixel in column 2.
    QCOMPARE(ws.frame.Canvas().pixel(2, 3 - 1 + 29), qRgb(0, 0, 0));
    QVERIFY(ws.ui.messages.empty());
}

void CombineTest::cancelledThirdLayer() {
    GuiWorkspace ws;
    const QString a = WriteBitmap(ws.Path("a.bmp"), 3, 3, [](int r, int) { return r == 0; });
    const QString b = WriteBitmap(ws.Path("b.bmp"), 3, 3, [](int, int c) { return c == 0; });
    // nullopt answers the third file dialog as cancelled, after two layers were already chosen.
    ws.ui.fileAnswers = {a, b, std::nullopt};
    ws.ui.dialogScripts.push_back(FillAndOk({{"2021", "3"}}));
    ws.frame.OnCombineShares();

    QCOMPARE(ws.ui.fileDialogs.size(), std::size_t{3});
    QCOMPARE(ws.ui.fileDialogs[2].title, QString("Seleccione la capa 3"));
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QCOMPARE(ws.ui.messages[0].text, kCannotCombine);
    QCOMPARE(ws.ui.messages[0].caption, QString("lumisplit"));
    QVERIFY(ws.ui.starts.empty());
    // A stop at the third layer leaves no hand-off file, result or listed image from the first
    // two.
    QVERIFY(!ws.Exists("kov.ini"));
    QVERIFY(!ws.Exists("resultado.bmp"));
    QCOMPARE(ws.frame.ImageCount(), 0);
}

void CombineTest::escapeOnTheCountEndsAtOnce() {
    GuiWorkspace ws;
    ws.ui.dialogScripts.push_back(PressEscape);
    ws.frame.OnCombineShares();
    QCOMPARE(ws.ui.dialogTitles.size(), 1);
    QVERIFY(ws.ui.fileDialogs.empty());
    QVERIFY(ws.ui.starts.empty());
    QVERIFY(!ws.Exists("kov.ini"));
}

void CombineTest::viewerThatCannotStartStopsNothing() {
    GuiWorkspace ws;
    const QString a = WriteBitmap(ws.Path("a.bmp"), 3, 3, [](int r, int) { return r == 0; });
    const QString b = WriteBitmap(ws.Path("b.bmp"), 3, 3, [](int, int c) { return c == 0; });
    ws.ui.fileAnswers = {a, b};
    ws.ui.dialogScripts.push_back(FillAndOk({{"2021", "2"}}));
    // Every viewer start reports failure, yet the combine goes on: both starts are tried, no
    // message is shown and the result stays listed.
    ws.ui.startSucceeds = false;
    ws.frame.OnCombineShares();

    QCOMPARE(ws.ui.starts.size(), std::size_t{2}); // the second layer is still asked for
    QVERIFY(ws.ui.messages.empty());
    QVERIFY(ws.Exists("resultado.bmp"));
    QCOMPARE(ws.frame.ImageCount(), 1);
}

void CombineTest::resultThatCannotBeWrittenIsNotListed() {
    GuiWorkspace ws;
    const QString a = WriteBitmap(ws.Path("a.bmp"), 3, 3, [](int r, int) { return r == 0; });
    const QString b = WriteBitmap(ws.Path("b.bmp"), 3, 3, [](int, int c) { return c == 0; });
    QVERIFY(QDir().mkpath(ws.Path("resultado.bmp"))); // a folder where the result goes
    // What the image answers for this write.
    const Outcome refused = ReadBitmap(a).Write("resultado.bmp");
    QVERIFY(!refused);
    // The expected text is what the image's own Write reports for this path, so the command's
    // message must match it exactly.
    const std::vector<std::string> expected{refused.fault().Text()};
    ws.ui.fileAnswers = {a, b};
    ws.ui.dialogScripts.push_back(FillAndOk({{"2021", "2"}}));
    ws.frame.OnCombineShares();

    QVERIFY(ws.ui.starts.empty());
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QCOMPARE(ws.ui.messages[0].text.toStdString(), expected[0]);
    QCOMPARE(ws.frame.ImageCount(), 0);
}

void CombineTest::badLayerStops_data() {
    QTest::addColumn<int>("badLayer");
    QTest::addColumn<bool>("unreadable"); // else smaller than the first
    QTest::newRow("first unreadable") << 0 << true;
    QTest::newRow("second unreadable") << 1 << true;
    QTest::newRow("second narrower than the first") << 1 << false;
}

void CombineTest::badLayerStops() {
    QFETCH(int, badLayer);
    QFETCH(bool, unreadable);
    GuiWorkspace ws;
    const QString good = WriteBitmap(ws.Path("good.bmp"), 4, 4, [](int, int) { return false; });
    const QString bad =
        unreadable ? ws.Path("missing.bmp")
                   : WriteBitmap(ws.Path("small.bmp"), 3, 4, [](int, int) { return true; });
    QStringList answers{good, good};
    // Only the chosen layer is bad; the other answer stays the 4 x 4 white good.bmp.
    answers[badLayer] = bad;

    std::vector<std::string> expected; // the core's own report of the fault
    {
        std::vector<CBmpImage> images;
        for (const QString& path : answers) {
            // Reads in order and stops at the first failure, so an unreadable first layer means
            // the second is never read.
            const Outcome read = images.emplace_back().Read(QFile::encodeName(path).toStdString());
            if (!read) {
                expected.push_back(read.fault().Text());
                break;
            }
        }
        if (!unreadable) {
            // Both layers were read, so the fault must come from stacking the 3-wide small.bmp
            // with the 4-wide first layer.
            const Result<CBmpImage> stacked = StackLayers(
                {&images[0], &images[1]}, {QFile::encodeName(answers[0]).toStdString(),
                                           QFile::encodeName(answers[1]).toStdString()});
            QVERIFY(!stacked);
            expected.push_back(stacked.fault().Text());
        }
    }
    // Exactly one fault text must have been found, which also checks that each row sets up the
    // failure it names.
    QCOMPARE(expected.size(), std::size_t{1});

    ws.ui.fileAnswers = {answers[0], answers[1]};
    ws.ui.dialogScripts.push_back(FillAndOk({{"2021", "2"}}));
    ws.frame.OnCombineShares();

    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QCOMPARE(ws.ui.messages[0].text.toStdString(), expected[0]);
    QVERIFY(ws.ui.starts.empty());
    QVERIFY(!ws.Exists("resultado.bmp"));
    QCOMPARE(ws.frame.ImageCount(), 0);
}

// The same budget as the command line's: a first layer decoded whole (a
// PNG of 16384 x 16384) and two BMP layers of 1 GiB each are refused before
// any is read, and nothing is written. (BMP layers alone go by bands.)
void CombineTest::layersOverTheirBudgetAreRefusedFromTheirHeaders() {
    GuiWorkspace ws;
    // Only headers are written, a 16384 square PNG and a giant BMP header for each other layer, so
    // the refusal must come from the sizes they declare.
    SavePngHeader(ws.Path("first.png").toStdString(), 16384);
    ws.ui.fileAnswers.push_back(ws.Path("first.png"));
    for (const char* name : {"g1.bmp", "g2.bmp"}) {
        SaveGiantHeader(ws.Path(name).toStdString());
        ws.ui.fileAnswers.push_back(ws.Path(name));
    }
    ws.ui.dialogScripts.push_back(FillAndOk({{"2021", "3"}}));
    ws.frame.OnCombineShares();
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    // The message must give the total memory needed.
    QVERIFY2(ws.ui.messages[0].text.contains("needs 2112 MiB"), qPrintable(ws.ui.messages[0].text));
    QVERIFY(!ws.Exists("resultado.bmp"));
    QCOMPARE(ws.frame.ImageCount(), 0);
}

void CombineTest::stopIsSaidInTheStatusBar_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("fromFront"); // asked in Spanish, the main window hidden
    QTest::addColumn<QString>("shown");
    // Each kind of stop has one status text, whichever step stopped it.
    const QString cancelled = "Combine cancelled; nothing was written.";
    const QString failed = "Combine failed; nothing was written.";
    QTest::newRow("count dialog cancelled, asked by the front dialog")
        << "count" << true << cancelled;
    QTest::newRow("second layer not chosen") << "layer" << false << cancelled;
    QTest::newRow("progress cancelled") << "progress" << false << cancelled;
    QTest::newRow("layer unreadable, asked by the front dialog") << "unreadable" << true << failed;
    QTest::newRow("result cannot be written") << "result" << false << failed;
}

// The main window's status bar says it, in English, whichever window asked.
void CombineTest::stopIsSaidInTheStatusBar() {
    QFETCH(QString, how);
    QFETCH(bool, fromFront);
    QFETCH(QString, shown);
    GuiWorkspace ws;
    const QString a = WriteBitmap(ws.Path("a.bmp"), 3, 3, [](int r, int) { return r == 0; });
    const QString b = WriteBitmap(ws.Path("b.bmp"), 3, 3, [](int, int c) { return c == 0; });
    ws.ui.fileAnswers = {a, b};
    // Only the count row escapes the count dialog; every other row fills in 2 and goes on to the
    // step it breaks.
    if (how == "count")
        ws.ui.dialogScripts.push_back(PressEscape);
    else
        ws.ui.dialogScripts.push_back(FillAndOk({{"2021", "2"}}));
    // The remaining rows each break one step: the second layer answered as cancelled, a missing
    // file, CancelWork on the progress, or a folder where the result goes.
    if (how == "layer")
        ws.ui.fileAnswers[1] = std::nullopt;
    else if (how == "unreadable")
        ws.ui.fileAnswers[1] = ws.Path("missing.bmp");
    else if (how == "progress")
        ws.ui.workScripts.push_back(CancelWork);
    else if (how == "result")
        QVERIFY(QDir().mkpath(ws.Path("resultado.bmp"))); // a folder where the result goes
    // Called as the front dialog does, with the count already given as 2 and Spanish asked; the
    // status bar must still read in English.
    if (fromFront)
        ws.frame.CombineShares({nullptr, Language::kSpanish}, 2, {});
    else
        ws.frame.OnCombineShares();

    QCOMPARE(ws.frame.statusBar()->currentMessage(), shown);
    // isFile rather than Exists, since the result row leaves a folder at that path.
    QVERIFY(!QFileInfo(ws.Path("resultado.bmp")).isFile());
    QVERIFY(ws.ui.starts.empty());
}

QTEST_MAIN(CombineTest)
#include "CombineTest.moc"
