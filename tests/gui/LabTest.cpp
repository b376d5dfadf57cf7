// The stacking lab over a share set the main window made, and the main
// window's canvas view: what they draw, pixel for pixel, and the figures.

#include "GuiWorkspace.h"
#include "basis/Verify.h"
#include "princip/FrameLab.h"
#include "princip/PictureView.h"
#include "princip/StackLab.h"
#include "shell/SchemeBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

using namespace lumisplit;
using namespace lumisplit::test;

namespace {

// The secret's size, 24 x 16 pixels. It is used both to write it and to walk its pixels when the
// darkness is counted, so the two stay in step.
constexpr int kSecretWidth = 24;
constexpr int kSecretHeight = 16;

// A black square in the middle of a white secret.
bool SecretBlack(int row, int column) {
    // Rows 4 to 11 and columns 6 to 17: 8 x 12 = 96 black pixels out of 384. The rows are stored
    // rows, as WriteBitmap takes them.
    return row >= 4 && row < 12 && column >= 6 && column < 18;
}

// Opens the secret, splits it into n shares of a (k,n) scheme by the method
// and takes the offer to open them in the lab; answers the lab.
CStackLab& LabAfterEncrypt(GuiWorkspace& ws, int n, int k, int method) {
    // The answers are replaced, not appended, so nothing left over from an earlier call can be
    // taken. OpenSecretImage takes this first answer as the file to open.
    ws.ui.fileAnswers = {
        WriteBitmap(ws.Path("secret.bmp"), kSecretWidth, kSecretHeight, SecretBlack)};
    ws.frame.OnOpenSecretImage();
    // SetThresholdScheme takes n before k, the reverse of the "(k,n)" naming in the test rows.
    ws.frame.SetThresholdScheme(n, k);
    // The method arrives as a plain int from the data rows (0 random basis column, 1 pixel
    // sampling, 2 square expansion) and is set straight on the scheme bar's field.
    ws.frame.SchemeBar().m_nMethod = static_cast<Method>(method);
    // Without this yes, the offer to open the lab is declined and the lab stays empty, as
    // offersAfterEncryptAndCombine shows.
    ws.ui.yesNoAnswers = {true};
    ws.frame.OnEncrypt();
    CStackLab& lab = ws.frame.Lab().Lab();
    // A fixed size and a visible window give the view a real viewport that can be grabbed.
    lab.resize(1000, 700);
    lab.show();
    return lab;
}

// Participants are counted from 1 and boxes from 0. Every box is set, so a share not listed is
// unchecked even if it was checked before.
void Choose(CStackLab& lab, const QList<int>& participants) {
    for (int p = 0; p < lab.ShareCount(); ++p)
        lab.ShareBox(p).setChecked(participants.contains(p + 1));
}

// What the view shows of the first share's frame at one picture pixel per
// screen pixel, from its top-left corner.
QImage ShownFrame(CStackLab& lab) {
    // At 1:1 and scrolled to the origin, a viewport pixel at (x, y) is frame pixel (x, y). The
    // grab then covers exactly the frame.
    lab.View().ShowActualSize();
    lab.View().horizontalScrollBar()->setValue(0);
    lab.View().verticalScrollBar()->setValue(0);
    // Only the frame's extent is grabbed, so any background beyond it stays out of the comparison.
    const QSize frame = lab.FrameSize();
    return lab.View().viewport()->grab(QRect(QPoint(0, 0), frame)).toImage();
}

// Mismatches between a picture shown upright and a BMP image (stored bottom up).
int Mismatches(const QImage& shown, const CBmpImage& image) {
    // The count walks the BMP's own size, so the shown picture must be at least that large.
    int wrong = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            // The BMP's rows run bottom up, so screen row y is stored row Height - 1 - y. With a
            // height of 16, y = 0 reads stored row 15.
            const bool black = image.GetPixelBW(image.Height() - 1 - y, x) == 'b';
            const int grey = qGray(shown.pixel(x, y));
            // A pixel matches only when black is grey 0 or white is grey 255. Any other level,
            // such as a grey for uncovered area, counts as wrong.
            wrong += (black ? grey != 0 : grey != 255) ? 1 : 0;
        }
    return wrong;
}

// The share file's picture slid by (dx, dy), white where it left nothing.
CBmpImage Shifted(const QString& path, QPoint by, const QString& name) {
    // The picture is read upright here as well, so a shift by (dx, dy) moves it right and down on
    // screen.
    const CBmpImage share = ReadBitmap(path);
    const int width = share.Width();
    const int height = share.Height();
    CBmpImage shifted(height, width);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each target pixel takes its colour from the source pixel it came from. With by = (2,
            // 1), target (2, 1) takes source (0, 0), and columns 0 and 1 turn white.
            const int sx = x - by.x();
            const int sy = y - by.y();
            // A source outside the picture gives white. So by = (30, 0) on a 24-pixel width leaves
            // the whole share white.
            const bool black = sx >= 0 && sy >= 0 && sx < width && sy < height &&
                               share.GetPixelBW(height - 1 - sy, sx) == 'b';
            shifted.SetPixelBW(height - 1 - y, x, black ? 1 : 0);
        }
    // The result is written out because CliStack reads its layers from files, not from memory.
    if (!shifted.Write(QFile::encodeName(name).toStdString()))
        qFatal("cannot write %s", qPrintable(name));
    return shifted;
}

// The layers are stacked in the order given. Every call writes the same cli.bmp and replaces the
// last result.
CBmpImage CliStack(const GuiWorkspace& ws, const QStringList& layers) {
    std::string command = std::string(LUMISPLIT_CLI) + " stack";
    for (const QString& layer : layers)
        command += " '" + QFile::encodeName(ws.Path(layer)).toStdString() + "'";
    command += " -o '" + QFile::encodeName(ws.Path("cli.bmp")).toStdString() + "'";
    const CommandResult result = RunCommand(command);
    // A failed command aborts the whole run: there is no picture to compare against.
    if (result.exitCode != 0)
        qFatal("stack failed: %s", result.err.c_str());
    return ReadBitmap(ws.Path("cli.bmp"));
}

// Press and release report the left button as the one that changed; a move reports none.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // The buttons held come from the caller, so a release passes NoButton because nothing is down
    // any more. The event is delivered at once through sendEvent, without going through the window
    // system.
    QMouseEvent event(type, at, target->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
    QApplication::sendEvent(target, &event);
}

} // namespace

// Each slot with a matching _data slot runs once per row that the _data slot adds.
class LabTest : public QObject {
    Q_OBJECT
private slots:
    void stacksWhatTheStackCommandWrites_data();
    void stacksWhatTheStackCommandWrites();
    void flipOrTurnEqualsTheStackCommands_data();
    void flipOrTurnEqualsTheStackCommands();
    void slideEqualsAShiftedShare_data();
    void slideEqualsAShiftedShare();
    void shiftNudgesByTenthsWhenEnlarged_data();
    void shiftNudgesByTenthsWhenEnlarged();
    void figuresAreTheCoresFigures_data();
    void figuresAreTheCoresFigures();
    void printSimulationDarkensTheWhite_data();
    void printSimulationDarkensTheWhite();
    void wholeZoomKeepsPixelsSquareAndSharp_data();
    void wholeZoomKeepsPixelsSquareAndSharp();
    void fitTakesWholePixels_data();
    void fitTakesWholePixels();
    void exportProposesANameAndAsksBeforeReplacing();
    void canvasViewShowsTheCanvasAndMore_data();
    void canvasViewShowsTheCanvasAndMore();
    void offersAfterEncryptAndCombine();
    void aSetOpenedFromDiskShowsItsScheme_data();
    void aSetOpenedFromDiskShowsItsScheme();
    void xorShowsAXorFormSecretExactly();
    void alignSlidesTheShareToWhereItShows();
    void alignLeavesUnrelatedSharesWhereTheyLie();
};

void LabTest::stacksWhatTheStackCommandWrites_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("method");
    QTest::addColumn<QList<int>>("chosen");
    // Method numbers follow the row names: 0 random basis column, 1 pixel sampling, 2 square
    // expansion.
    QTest::newRow("(2,3) random basis column, 1 and 2") << 3 << 2 << 0 << QList<int>{1, 2};
    QTest::newRow("(3,3) square expansion, all") << 3 << 3 << 2 << QList<int>{1, 2, 3};
    QTest::newRow("(2,4) pixel sampling, 2 and 4") << 4 << 2 << 1 << QList<int>{2, 4};
    // A single layer checks that the lab shows one share just as the stack command writes it.
    QTest::newRow("one share alone") << 3 << 2 << 0 << QList<int>{3};
}

void LabTest::stacksWhatTheStackCommandWrites() {
    QFETCH(int, n);
    QFETCH(int, k);
    QFETCH(int, method);
    QFETCH(QList<int>, chosen);
    GuiWorkspace ws;
    CStackLab& lab = LabAfterEncrypt(ws, n, k, method);
    // The lab holds the whole set of n shares, whichever of them are chosen.
    QCOMPARE(lab.ShareCount(), n);
    Choose(lab, chosen);
    QStringList layers;
    // The test reads the shares as capaN.bmp in the workspace folder, which is the current folder
    // while it lives. The layers keep the order of the chosen list.
    for (const int p : chosen)
        layers << QString("capa%1.bmp").arg(p);
    // The lab's frame must match the command's stack of the same layers, pixel for pixel.
    QCOMPARE(Mismatches(ShownFrame(lab), CliStack(ws, layers)), 0);
}

void LabTest::flipOrTurnEqualsTheStackCommands_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("times");
    // An empty option stands for transforms that undo themselves: two horizontal flips, or four
    // quarter turns. The command then stacks share 2 as it lies on disk.
    QTest::addColumn<QString>("option"); // stack's, for share 2
    QTest::newRow("flip horizontal") << int(TransformKind::kFlipH) << 1 << "--flip-h";
    QTest::newRow("flip vertical") << int(TransformKind::kFlipV) << 1 << "--flip-v";
    QTest::newRow("two quarter turns") << int(TransformKind::kTurn90) << 2 << "--turn 180";
    QTest::newRow("a flip undone") << int(TransformKind::kFlipH) << 2 << "";
    QTest::newRow("four quarter turns") << int(TransformKind::kTurn90) << 4 << "";
}

void LabTest::flipOrTurnEqualsTheStackCommands() {
    QFETCH(int, kind);
    QFETCH(int, times);
    QFETCH(QString, option);
    GuiWorkspace ws;
    CStackLab& lab = LabAfterEncrypt(ws, 3, 2, 0);
    Choose(lab, {1, 2});
    // Choosing shares 1 and 2 leaves share 2 selected to slide. TransformSlid acts on that share,
    // which is why the option goes before capa2 in the command.
    QCOMPARE(lab.SlideSelector().currentIndex(), 1);
    for (int i = 0; i < times; ++i)
        lab.TransformSlid(static_cast<TransformKind>(kind));
    // The layout is "stack capa1 [option] capa2 -o cli". An empty option only leaves a double
    // space, which the shell ignores.
    const std::string command = std::string(LUMISPLIT_CLI) + " stack '" +
                                QFile::encodeName(ws.Path("capa1.bmp")).toStdString() + "' " +
                                option.toStdString() + " '" +
                                QFile::encodeName(ws.Path("capa2.bmp")).toStdString() + "' -o '" +
                                QFile::encodeName(ws.Path("cli.bmp")).toStdString() + "'";
    const CommandResult result = RunCommand(command);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(Mismatches(ShownFrame(lab), ReadBitmap(ws.Path("cli.bmp"))), 0);
}

void LabTest::slideEqualsAShiftedShare_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QPoint>("by");
    // The offsets are in share pixels, given as (right, down).
    QTest::newRow("arrow keys right and down") << "keys" << QPoint(2, 1);
    QTest::newRow("arrow keys left and up") << "keys" << QPoint(-3, -2);
    QTest::newRow("dragged at 1:1") << "drag" << QPoint(5, -4);
    // 30 pixels is more than the 24-pixel frame width, so share 2 slides out of sight. The
    // expected stack is then share 1 over white.
    QTest::newRow("dragged off the frame") << "drag" << QPoint(30, 0);
}

void LabTest::slideEqualsAShiftedShare() {
    QFETCH(QString, how);
    QFETCH(QPoint, by);
    GuiWorkspace ws;
    CStackLab& lab = LabAfterEncrypt(ws, 3, 2, 0);
    Choose(lab, {1, 2});
    QCOMPARE(lab.SlideSelector().currentIndex(), 1); // the share just laid on slides
    // At 1:1 each arrow press and each screen pixel dragged moves the share by one share pixel.
    // That lets by double as both the keystroke count and the drag distance.
    lab.View().ShowActualSize();
    if (how == "keys") {
        const auto press = [&](Qt::Key key, int times) {
            for (int i = 0; i < times; ++i)
                QTest::keyClick(&lab.View(), key);
        };
        press(by.x() > 0 ? Qt::Key_Right : Qt::Key_Left, std::abs(by.x()));
        press(by.y() > 0 ? Qt::Key_Down : Qt::Key_Up, std::abs(by.y()));
    } else {
        QWidget* viewport = lab.View().viewport();
        const QPoint start(10, 10);
        // The drag passes through a halfway point before its end, so the lab sees more than a
        // single jump. QPoint division rounds; (5, -4) / 2 is about (3, -2) or so, and the end
        // point is exact either way.
        SendMouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseMove, start + by / 2, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseMove, start + by, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseButtonRelease, start + by, Qt::NoButton);
    }
    // The lab keeps offsets in tenths of a pixel, kTenths per pixel. A whole-pixel move is by *
    // kTenths.
    QCOMPARE(lab.OffsetInTenths(1), by * kTenths);
    // The shifted copy of share 2 goes to shifted.bmp, so the command can stack it as a plain
    // layer under the same rules as the lab.
    Shifted(ws.Path("capa2.bmp"), by, ws.Path("shifted.bmp"));
    const CBmpImage expected = CliStack(ws, {"capa1.bmp", "shifted.bmp"});
    QCOMPARE(Mismatches(ShownFrame(lab), expected), 0);

    // The export is the stack as it lies now.
    ws.ui.fileAnswers = {ws.Path("slid")};
    lab.OnExportPng();
    const QImage exported(ws.Path("slid.png"));
    // The export has the frame's size, not the size of the visible window.
    QCOMPARE(exported.size(), QSize(expected.Width(), expected.Height()));
    QCOMPARE(Mismatches(exported, expected), 0);

    // Snapping back clears the slide, so the stack must again equal the two shares as written.
    lab.OnSnapBack();
    QCOMPARE(lab.OffsetInTenths(1), QPoint());
    QCOMPARE(Mismatches(ShownFrame(lab), CliStack(ws, {"capa1.bmp", "capa2.bmp"})), 0);
}

void LabTest::shiftNudgesByTenthsWhenEnlarged_data() {
    QTest::addColumn<int>("zoomSteps"); // + pressed from 1:1
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("tenths");
    QTest::addColumn<QString>("shown");
    // At 1:1, Shift still moves by a whole pixel, 10 tenths. Only an enlarged view lets Shift move
    // by one tenth, shown as "(0.1, 0.0)".
    QTest::newRow("1:1, Shift") << 0 << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(10, 0)
                                << "(1.0, 0.0)";
    QTest::newRow("enlarged, no Shift")
        << 1 << Qt::KeyboardModifiers() << QPoint(10, 0) << "(1.0, 0.0)";
    QTest::newRow("enlarged, Shift")
        << 1 << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(1, 0) << "(0.1, 0.0)";
}

void LabTest::shiftNudgesByTenthsWhenEnlarged() {
    QFETCH(int, zoomSteps);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, tenths);
    QFETCH(QString, shown);
    GuiWorkspace ws;
    CStackLab& lab = LabAfterEncrypt(ws, 3, 2, 0);
    Choose(lab, {1, 2});
    lab.View().ShowActualSize();
    for (int i = 0; i < zoomSteps; ++i)
        QTest::keyClick(&lab.View(), Qt::Key_Plus);
    // The Right arrow is sent once, with or without Shift, after the zoom steps.
    QTest::keyClick(&lab.View(), Qt::Key_Right, modifiers);
    QCOMPARE(lab.OffsetInTenths(1), tenths);
    // The figures text reports share 2's slide in pixels with one decimal.
    QVERIFY2(lab.FiguresText().contains("Share 2 slid by " + shown), qPrintable(lab.FiguresText()));
}

void LabTest::figuresAreTheCoresFigures_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("k");
    QTest::addColumn<QList<int>>("chosen");
    // Whether a group is qualified follows from the count alone. {1,3} in (2,3) is qualified;
    // {1,4} in (3,4) is not, having 2 < 3 shares.
    QTest::newRow("(2,3) qualified pair") << 3 << 2 << QList<int>{1, 3};
    QTest::newRow("(2,3) one share") << 3 << 2 << QList<int>{2};
    QTest::newRow("(3,4) two shares") << 4 << 3 << QList<int>{1, 4};
    QTest::newRow("(3,4) three shares") << 4 << 3 << QList<int>{2, 3, 4};
}

void LabTest::figuresAreTheCoresFigures() {
    QFETCH(int, n);
    QFETCH(int, k);
    QFETCH(QList<int>, chosen);
    GuiWorkspace ws;
    CStackLab& lab = LabAfterEncrypt(ws, n, k, 0);
    Choose(lab, chosen);
    // Participant p sets bit p - 1. So {1,3} gives 0b101 = 5, and {2,3,4} gives 0b1110 = 14.
    std::uint32_t group = 0;
    QStringList layers;
    for (const int p : chosen) {
        group |= 1u << (p - 1);
        layers << QString("capa%1.bmp").arg(p);
    }
    const LabReading reading = lab.Reading();
    QCOMPARE(reading.group, group);

    // The darkness, counted on the stack command's result over the secret.
    QVERIFY(reading.measured);
    // Both images are BMPs stored bottom up, so indexing them by the same stored row lines their
    // pixels up without any flip.
    const CBmpImage stacked = CliStack(ws, layers);
    const CBmpImage secret = ReadBitmap(ws.Path("secret.bmp"));
    Darkness counted;
    for (int r = 0; r < kSecretHeight; ++r)
        for (int c = 0; c < kSecretWidth; ++c) {
            const bool black = stacked.GetPixelBW(r, c) == 'b';
            if (secret.GetPixelBW(r, c) == 'b') {
                // Secret pixels are split into black and white areas. Each area counts how many of
                // its pixels the stack turned black.
                ++counted.blackArea;
                counted.blackOverBlack += black ? 1 : 0;
            } else {
                ++counted.whiteArea;
                counted.blackOverWhite += black ? 1 : 0;
            }
        }
    QCOMPARE(reading.measured->blackArea, counted.blackArea);
    QCOMPARE(reading.measured->blackOverBlack, counted.blackOverBlack);
    QCOMPARE(reading.measured->blackOverWhite, counted.blackOverWhite);

    // The scheme's figures, as the verifier finds them for this group alone.
    QVERIFY(reading.scheme);
    // Qualified when at least k shares are stacked. This is the rule the scheme figures are
    // checked against.
    const bool qualified = chosen.size() >= k;
    QCOMPARE(reading.scheme->qualified, qualified);
    // The classic construction is rebuilt for the same n and k. Its S0 column count must equal the
    // m the lab reports.
    const Result<BasisPair> pair = BuildBasisPair(ThresholdRequest(n, k, Construction::kClassic));
    QVERIFY(pair);
    QCOMPARE(reading.scheme->m, std::int64_t{pair->S0.GetCols()});
    const QString figures = lab.FiguresText();
    if (qualified) {
        // With a predicate that accepts only this group, smallestContrast is this group's own
        // contrast. It must equal the lab's black count in S1 minus that in S0.
        const PairVerdict alone =
            VerifyBasisPair(*pair, [group](std::uint32_t g) { return g == group; });
        QCOMPARE(reading.scheme->blackInS1 - reading.scheme->blackInS0,
                 std::int64_t{*alone.smallestContrast});
        QVERIFY2(figures.contains("Qualified group"), qPrintable(figures));
        // A qualified group must also measure darker over the secret's black than over its white.
        QVERIFY2(counted.OverBlack() > counted.OverWhite(), qPrintable(figures));
    } else {
        // An unqualified group's columns are identical in distribution, so the lab reports it
        // shows nothing while still giving the measured difference.
        QVERIFY(reading.scheme->identicalColumns);
        QVERIFY2(figures.contains("shows nothing: identical distributions"), qPrintable(figures));
        QVERIFY2(figures.contains("Measured difference"), qPrintable(figures));
    }
}

void LabTest::printSimulationDarkensTheWhite_data() {
    QTest::addColumn<int>("gain"); // tenths of a module per side
    QTest::newRow("1") << 1;
    QTest::newRow("5") << 5;
}

// Ink that spreads blackens the white between dots: over the secret's white
// the stack grows darker, and the contrast falls.
void LabTest::printSimulationDarkensTheWhite() {
    QFETCH(int, gain);
    GuiWorkspace ws;
    CStackLab& lab = LabAfterEncrypt(ws, 3, 2, 0);
    Choose(lab, {1, 2});
    // The reading without simulation is the baseline for both figures below.
    const Darkness exact = *lab.Reading().measured;
    lab.DotGain().setValue(gain);
    lab.PrintSimulation().setChecked(true);
    // The test expects the lab to hold eight placed entries once the simulation is on.
    QCOMPARE(lab.Placed().size(), std::size_t{8});
    const Darkness printed = *lab.Reading().measured;
    // The black area counts the secret's pixels, not ink, so spreading ink leaves it unchanged.
    QCOMPARE(printed.blackArea, exact.blackArea);
    QVERIFY(printed.OverWhite() > exact.OverWhite());
    QVERIFY(printed.Difference() < exact.Difference());
    QVERIFY2(lab.FiguresText().contains("As printed"), qPrintable(lab.FiguresText()));
    // Turning the simulation off must bring back the exact count, not leave the printed one
    // behind.
    lab.PrintSimulation().setChecked(false);
    QCOMPARE(lab.Reading().measured->blackOverWhite, exact.blackOverWhite);
}

void LabTest::wholeZoomKeepsPixelsSquareAndSharp_data() {
    QTest::addColumn<int>("steps"); // zoom-in steps from 1:1
    QTest::addColumn<int>("zoom");
    // The zoom does not grow by one per step throughout: one to three presses give 2 to 4, while
    // five presses give 8.
    QTest::newRow("2") << 1 << 2;
    QTest::newRow("3") << 2 << 3;
    QTest::newRow("4") << 3 << 4;
    QTest::newRow("8") << 5 << 8;
}

void LabTest::wholeZoomKeepsPixelsSquareAndSharp() {
    QFETCH(int, steps);
    QFETCH(int, zoom);
    GuiWorkspace ws;
    // A (2,2) set keeps the frame small, so it fits whole when enlarged.
    CStackLab& lab = LabAfterEncrypt(ws, 2, 2, 0);
    Choose(lab, {1, 2});
    const QImage base = ShownFrame(lab);
    QCOMPARE(lab.ZoomShown().text(), QString("100 %"));
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(&lab.View(), Qt::Key_Plus);
    // The zoom is compared as an exact double, so it must be a whole number.
    QCOMPARE(lab.View().Zoom(), double(zoom));
    QCOMPARE(lab.ZoomShown().text(), QString("%1 %").arg(zoom * 100));
    lab.View().horizontalScrollBar()->setValue(0);
    lab.View().verticalScrollBar()->setValue(0);
    // Only what is both in the viewport and within the enlarged frame is compared.
    const QSize seen = lab.View().viewport()->size().boundedTo(base.size() * zoom);
    const QImage big = lab.View().viewport()->grab(QRect(QPoint(0, 0), seen)).toImage();
    // At zoom z, screen pixel (x, y) must equal base pixel (x / z, y / z) with integer division.
    // At zoom 3, screen (5, 7) shows base (1, 2), so each share pixel is an unblended z x z block.
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            QCOMPARE(big.pixel(x, y), base.pixel(x / zoom, y / zoom));

    // Fit shows all of the frame, every share pixel a square of whole screen
    // pixels, and only the stack's own levels.
    QTest::keyClick(&lab.View(), Qt::Key_0);
    // Key 0 fits the view, and the fitted zoom must again be whole.
    QVERIFY(lab.View().Fitting());
    const int fit = int(lab.View().Zoom());
    QCOMPARE(double(fit), lab.View().Zoom());
    QCOMPARE(lab.ZoomShown().text(), QString("%1 %").arg(fit * 100));
    const QImage fitted = lab.View().viewport()->grab().toImage();
    for (int y = 0; y < base.height() * fit; ++y)
        for (int x = 0; x < base.width() * fit; ++x)
            QCOMPARE(fitted.pixel(x, y), base.pixel(x / fit, y / fit));
    // Outside the frame only the view's background may show. Inside it only black, white or the
    // lab's uncovered grey may appear, never a blend of them.
    for (int y = 0; y < fitted.height(); ++y)
        for (int x = 0; x < fitted.width(); ++x) {
            const int grey = qGray(fitted.pixel(x, y));
            QVERIFY(grey == 0 || grey == 255 || grey == CStackLab::kUncoveredGrey ||
                    fitted.pixel(x, y) == lab.View().viewport()->palette().window().color().rgb());
        }
}

void LabTest::fitTakesWholePixels_data() {
    QTest::addColumn<QSize>("scene");
    // The fit is the largest whole zoom that fits. Below 1 it is 1/d for the smallest whole d that
    // fits, and it is capped at 64.
    QTest::addColumn<double>("zoom");    // in a view of 300 x 200 screen pixels
    QTest::addColumn<double>("doubled"); // in one of 600 x 400
    // 300 / 24 = 12.5 and 200 / 16 = 12.5 give 12. Doubled, 600 / 24 = 25 and 400 / 16 = 25 give
    // 25.
    QTest::newRow("small: as many whole pixels as fit") << QSize(24, 16) << 12.0 << 25.0;
    QTest::newRow("fits 3 times across, 4 down") << QSize(100, 50) << 3.0 << 6.0;
    QTest::newRow("fits 1.9 times: once") << QSize(160, 60) << 1.0 << 3.0;
    QTest::newRow("exactly the view") << QSize(300, 200) << 1.0 << 2.0;
    // 300 / 301 is under 1, and a half gives 150.5 x 100, which fits. Doubled, 600 / 301 = 1.99
    // gives 1.
    QTest::newRow("one pixel too wide: halved") << QSize(301, 200) << 0.5 << 1.0;
    // 200 / 420 = 0.48. A half gives a height of 210, too tall, so a third gives 140. Doubled, a
    // half gives 210, within 400.
    QTest::newRow("2.1 times too tall: a third") << QSize(10, 420) << 1.0 / 3 << 0.5;
    // 300 / 2 = 150 would be allowed by the size, so the cap of 64 decides.
    QTest::newRow("tiny: the largest zoom") << QSize(2, 2) << 64.0 << 64.0;
}

void LabTest::fitTakesWholePixels() {
    QFETCH(QSize, scene);
    QFETCH(double, zoom);
    QFETCH(double, doubled);
    CPictureView view;
    // No frame and no scroll bars make the viewport exactly the widget's 300 x 200, so the table's
    // figures hold.
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(300, 200);
    view.show();
    QCOMPARE(view.viewport()->size(), QSize(300, 200));
    QList<double> reported;
    // Each reported zoom is collected, to check the signal agrees with Zoom().
    connect(&view, &CPictureView::ZoomChanged, &view, [&reported](double z) { reported << z; });
    // The scene starts at (5, 7), not at the origin, so the fit is checked against the size alone.
    // The renderer draws nothing, since only the zoom is under test.
    view.SetScene(QRect(QPoint(5, 7), scene), [](const ViewWindow&, std::uint8_t*, std::size_t) {});
    view.FitToView();
    QCOMPARE(view.Zoom(), zoom);
    // If fitting leaves the zoom unchanged, no signal may come; the check treats that as zoom 1.0.
    QCOMPARE(reported.isEmpty() ? 1.0 : reported.constLast(), zoom);
    view.resize(600, 400); // kept on resize
    QCOMPARE(view.Zoom(), doubled);
    // A view that fits keeps fitting when resized, and it reports the new zoom.
    QCOMPARE(reported.constLast(), doubled);
}

void LabTest::canvasViewShowsTheCanvasAndMore_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The canvas is 1024 x 768 and the picture starts at its row 30, as VerifyCanvasShows assumes.
    // 40 x 20 lies inside it; 1100 x 800 does not.
    QTest::newRow("within the canvas") << 40 << 20;
    QTest::newRow("larger than the canvas") << 1100 << 800;
}

void LabTest::canvasViewShowsTheCanvasAndMore() {
    QFETCH(int, width);
    QFETCH(int, height);
    GuiWorkspace ws;
    // Black on the picture's border, so its last row and column show.
    const auto border = [width, height](int r, int c) {
        // Black on the border puts the picture's last row and column in black, so their position
        // can be checked below.
        return r == 0 || c == 0 || r == height - 1 || c == width - 1;
    };
    ws.ui.fileAnswers = {WriteBitmap(ws.Path("picture.bmp"), width, height, border)};
    ws.frame.OnOpenSecretImage();
    ws.frame.resize(900, 600);
    ws.frame.show();
    CPictureView& view = ws.frame.Lab().CanvasView();
    QCOMPARE(view.Zoom(), 1.0); // opens at 1:1: the canvas as it always was
    const QImage shown = view.viewport()->grab().toImage();
    // At 1:1 the viewport shows the canvas from its top-left corner, as far as both reach.
    const QSize seen = view.viewport()->size().boundedTo(ws.frame.Canvas().size());
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            QCOMPARE(shown.pixel(x, y), ws.frame.Canvas().pixel(x, y));

    // Scrolled to its end, the view shows the picture's bottom-right corner
    // even where the canvas cuts it off.
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    const QPointF corner =
        view.PicturePoint(QPoint(view.viewport()->width() - 1, view.viewport()->height() - 1));
    const QSize scene = view.Scene().size();
    // The scene covers the canvas and the whole picture below row 30. 40 x 20 gives 1024 x 768;
    // 1100 x 800 gives 1100 x 830.
    QCOMPARE(scene, QSize(std::max(width, 1024), std::max(height + 30, 768)));
    // Scrolled fully, the viewport's last pixel maps to the scene's last pixel.
    QCOMPARE(int(corner.x()), scene.width() - 1);
    QCOMPARE(int(corner.y()), scene.height() - 1);
    const QImage end = view.viewport()->grab().toImage();
    // The picture's bottom-right pixel lies at scene (width - 1, height + 29). Subtracting the
    // scene point at the viewport's top-left gives its place on screen; for 1100 x 800 that scene
    // point is (1099, 829).
    const QPoint last(width - 1 - int(view.PicturePoint({0, 0}).x()),
                      height + 29 - int(view.PicturePoint({0, 0}).y()));
    // Only when that corner is on screen is it checked for black.
    if (QRect(QPoint(), end.size()).contains(last))
        QCOMPARE(qGray(end.pixel(last)), 0);

    // Fit shows the whole picture, all of it within the view.
    view.FitToView();
    // Fit never enlarges here, and a pixel of slack is allowed for rounding the fitted size.
    QVERIFY(view.Zoom() <= 1.0);
    QVERIFY(scene.width() * view.Zoom() <= view.viewport()->width() + 1);
    QVERIFY(scene.height() * view.Zoom() <= view.viewport()->height() + 1);
}

void LabTest::offersAfterEncryptAndCombine() {
    GuiWorkspace ws;
    ws.ui.fileAnswers = {
        WriteBitmap(ws.Path("secret.bmp"), kSecretWidth, kSecretHeight, SecretBlack)};
    ws.frame.OnOpenSecretImage();
    ws.frame.SetThresholdScheme(3, 2);
    // No yes answer is queued, so the offer is declined and the lab stays empty.
    ws.frame.OnEncrypt(); // the offer declined
    QCOMPARE(ws.ui.offers.size(), std::size_t{1});
    QCOMPARE(ws.ui.offers[0].caption, QString("Stacking lab"));
    QCOMPARE(ws.frame.Lab().Lab().ShareCount(), 0);

    // Shares of the set just made open as that set, with the layers chosen.
    ws.ui.fileAnswers = {ws.Path("capa3.bmp"), ws.Path("capa1.bmp")};
    ws.ui.dialogScripts.push_back(FillAndOk({{"2021", "2"}}));
    ws.ui.yesNoAnswers = {true};
    // The queued yes accepts the second offer. That makes two offers in all, and the lab is shown.
    ws.frame.OnCombineShares();
    QCOMPARE(ws.ui.offers.size(), std::size_t{2});
    CStackLab& lab = ws.frame.Lab().Lab();
    QCOMPARE(lab.ShareCount(), 3);
    // Shares 1 and 3 give bits 0 and 2, 0b101.
    QCOMPARE(lab.Reading().group, 0b101u);
    QVERIFY(lab.Reading().scheme);
    QVERIFY(lab.Reading().measured);
    QVERIFY(lab.isVisible());
}

void LabTest::aSetOpenedFromDiskShowsItsScheme_data() {
    QTest::addColumn<bool>("described"); // the set's description is beside its shares
    QTest::newRow("described set") << true;
    QTest::newRow("shares of no known set") << false;
}

// Shares chosen one by one from a folder: when their set describes itself,
// the lab opens the whole set and shows the scheme's figures for the group.
void LabTest::aSetOpenedFromDiskShowsItsScheme() {
    QFETCH(bool, described);
    GuiWorkspace ws;
    WriteBitmap(ws.Path("secret.bmp"), kSecretWidth, kSecretHeight, SecretBlack);
    // The command line writes the set to the set folder, together with its description file
    // lumisplit-set.json.
    const CommandResult split =
        RunCommand(std::string(LUMISPLIT_CLI) + " split '" + ws.Path("secret.bmp").toStdString() +
                   "' --scheme k-n -n 3 -k 2 -o '" + ws.Path("set").toStdString() + "'");
    QCOMPARE(split.exitCode, 0);
    // Removing the description leaves two shares with no known set.
    if (!described)
        QVERIFY(QFile::remove(ws.Path("set/lumisplit-set.json")));
    CStackLab& lab = ws.frame.Lab().Lab();
    // The third answer, nullopt, ends the choosing after two files.
    ws.ui.fileAnswers = {ws.Path("set/capa3.bmp"), ws.Path("set/capa1.bmp"), std::nullopt};
    lab.OnOpenShares();

    const LabReading reading = lab.Reading();
    if (described) {
        QCOMPARE(lab.ShareCount(), 3);
        // The lab opens the whole described set but chooses only the two picked, indices 0 and 2.
        QVERIFY(lab.Chosen(0) && !lab.Chosen(1) && lab.Chosen(2));
        QCOMPARE(reading.group, 0b101u);
        QVERIFY(reading.scheme);
        QVERIFY(reading.scheme->qualified);
        QVERIFY2(lab.FiguresText().contains("Qualified group"), qPrintable(lab.FiguresText()));
    } else {
        // Without a description only the two files are opened, and no scheme figures exist.
        QCOMPARE(lab.ShareCount(), 2);
        QVERIFY(!reading.scheme);
    }
    QVERIFY(ws.ui.messages.empty());
}

// The name proposed says which shares lie in the stack, in the set's folder;
// a file is never replaced unasked, and the user is told where it went.
void LabTest::exportProposesANameAndAsksBeforeReplacing() {
    GuiWorkspace ws;
    CStackLab& lab = LabAfterEncrypt(ws, 3, 2, 0);
    Choose(lab, {1, 3});
    // Cancelling still shows the proposed name and the overwrite flag the lab passed to the file
    // dialog.
    ws.ui.fileAnswers = {std::nullopt};
    lab.OnExportPng();
    // The name lists the stacked shares, 1 and 3, and lies in the set's folder.
    QCOMPARE(ws.ui.fileDialogs.back().startPath, ws.Path("stacked-1-3.png"));
    QVERIFY(ws.ui.fileDialogs.back().confirmOverwrite);

    ws.ui.messages.clear();
    ws.ui.fileAnswers = {ws.Path("stacked-1-3.png")};
    lab.OnExportPng();
    QVERIFY(ws.Exists("stacked-1-3.png"));
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QCOMPARE(ws.ui.messages[0].text,
             "Exported the stack of shares 1 and 3 to " + ws.Path("stacked-1-3.png") + ".");
    QCOMPARE(ws.ui.messages[0].caption, QString("Export PNG"));

    // A name typed without .png is completed; the file dialog did not ask
    // about that file, so the lab does.
    QFile taken(ws.Path("taken.png"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    // The bytes are not an image, so QImage reads the file as null until an export replaces it.
    taken.write("mine");
    taken.close();
    for (const bool replace : {false, true}) {
        ws.ui.messages.clear();
        ws.ui.questions.clear();
        ws.ui.fileAnswers = {ws.Path("taken")};
        // A false answer keeps the file: no image and no message. A true answer replaces it and
        // reports where the export went.
        ws.ui.goOnAnswers = {replace};
        lab.OnExportPng();
        QCOMPARE(ws.ui.questions.size(), std::size_t{1});
        QVERIFY(ws.ui.questions[0].text.contains(ws.Path("taken.png")));
        QCOMPARE(QImage(ws.Path("taken.png")).isNull(), !replace);
        QCOMPARE(ws.ui.messages.size(), std::size_t{replace ? 1u : 0u});
    }
}

QTEST_MAIN(LabTest)
namespace {

// A larger secret than the others', so that the align job has room: bars
// and a block, black on white.
bool AlignSecretBlack(int row, int column) {
    // Bars fill rows 4 to 7 of every 16 rows in columns 0 to 17 of every 24, and a block fills
    // rows over 40 and columns over 48. For example, row 20 (20 % 16 = 4) and column 30 (30 % 24 =
    // 6) is black.
    return (row % 16 >= 4 && row % 16 < 8 && column % 24 < 18) || (row > 40 && column > 48);
}

// Splits a 96 x 80 secret by the random column method into a (2,2) set in
// `folder`, seeded; answers whether it was written.
bool SplitForAlign(GuiWorkspace& ws, const QString& folder, int seed) {
    // The same secret is rewritten on each call, so two folders split with different seeds come
    // from one picture.
    WriteBitmap(ws.Path("alignsecret.bmp"), 96, 80, AlignSecretBlack);
    const CommandResult split =
        RunCommand(std::string(LUMISPLIT_CLI) + " split '" +
                   ws.Path("alignsecret.bmp").toStdString() + "' --scheme 2-2 --seed " +
                   std::to_string(seed) + " -o '" + ws.Path(folder).toStdString() + "'");
    // Only the command's exit code is checked, not the files it wrote.
    return split.exitCode == 0;
}

CStackLab& LabOn(GuiWorkspace& ws, const QStringList& shares) {
    CStackLab& lab = ws.frame.Lab().Lab();
    // Both shares are chosen, and the lab is opened directly without the main window's offer. A
    // refusal aborts the run.
    LabSet set;
    for (const QString& share : shares)
        set.sharePaths << ws.Path(share);
    set.chosen = {0, 1};
    lab.resize(1000, 700);
    lab.show();
    if (!lab.Open(set))
        qFatal("the lab did not open the shares");
    return lab;
}

} // namespace

void LabTest::xorShowsAXorFormSecretExactly() {
    GuiWorkspace ws;
    CStackLab& lab = LabAfterEncrypt(ws, 2, 2, 0);
    Choose(lab, {1, 2});
    const CBmpImage secret = ReadBitmap(ws.Path("secret.bmp"));
    // With Reveal::kXor the stack shows the secret exactly, whereas the default stacking differs
    // from it.
    QVERIFY(Mismatches(ShownFrame(lab), secret) > 0); // or: the white half black
    lab.RevealSelector().setCurrentIndex(lab.RevealSelector().findData(int(Reveal::kXor)));
    QCOMPARE(Mismatches(ShownFrame(lab), secret), 0);
}

void LabTest::alignSlidesTheShareToWhereItShows() {
    GuiWorkspace ws;
    QVERIFY(SplitForAlign(ws, "set", 4));
    const QPoint by(7, -5);
    // Share 2's pixels are moved by (7, -5) into found.bmp. The aligner must find the slide that
    // undoes this.
    Shifted(ws.Path("set/capa2.bmp"), by, ws.Path("found.bmp"));
    CStackLab& lab = LabOn(ws, {"set/capa1.bmp", "found.bmp"});
    QCOMPARE(lab.SlideSelector().currentIndex(), 1);
    lab.findChild<QPushButton*>("align")->click();
    // The found share's pixels went `by`: it goes back by as much.
    QCOMPARE(lab.OffsetInTenths(1), -by * kTenths);
    QCOMPARE(lab.OffsetInTenths(0), QPoint());
    QVERIFY2(lab.AlignShown().text().startsWith("Share 2 on share 1 at -7, 5: score "),
             qPrintable(lab.AlignShown().text()));
    QVERIFY(ws.ui.messages.empty());
    // The align job reports its step to the scripted seam, and no message means nothing went
    // wrong.
    QVERIFY(ws.ui.workSteps.contains("Aligning..."));
}

void LabTest::alignLeavesUnrelatedSharesWhereTheyLie() {
    GuiWorkspace ws;
    // Different seeds give shares of two unrelated sets, so no slide can reveal anything.
    QVERIFY(SplitForAlign(ws, "one", 4));
    QVERIFY(SplitForAlign(ws, "other", 5));
    CStackLab& lab = LabOn(ws, {"one/capa1.bmp", "other/capa2.bmp"});
    // A slide of (3, 2) is laid down first. A failed align must leave it as it was, not reset it.
    lab.SlideBy(QPoint(3, 2));
    lab.findChild<QPushButton*>("align")->click();
    QCOMPARE(lab.OffsetInTenths(1), QPoint(3, 2) * kTenths);
    QCOMPARE(lab.AlignShown().text(), QString("No alignment shows anything."));
    // The failure comes with exactly one message, besides the line in the lab.
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
}

#include "LabTest.moc"
