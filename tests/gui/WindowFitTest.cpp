// Every window of the desktop program and of the viewer, as it first shows,
// fits on a 1280 x 1024 screen and shows every text whole, in each language
// it speaks, in the fonts a Debian desktop has (DejaVu) at the size the
// screen's resolution gives them (CMake runs it at several).

#include "WindowFit.h"

#include "GuiWorkspace.h"
#include "oculetDlg.h"
#include "princip/EncryptWarnings.h"
#include "princip/FrameLab.h"
#include "princip/StackLab.h"
#include "shell/CoalesceDialog.h"
#include "shell/ConvertDialog.h"
#include "shell/FaultMessage.h"
#include "shell/FrontDialog.h"
#include "shell/MessageBoxes.h"
#include "shell/MinQualSetDialog.h"
#include "shell/ParamDialogs.h"
#include "shell/WorkDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <memory>

using namespace lumisplit;
using namespace lumisplit::test;

namespace {

// The only screen every window is judged on; initTestCase checks that the primary screen has
// exactly this geometry, and OutsideScreen is given it in every row.
const QRect kScreen(0, 0, 1280, 1024);

// Shows the window in the state a row names and calls the inspection while
// it is shown.
using Inspect = std::function<void(QWidget&)>;
using Show = std::function<void(const Inspect&)>;

// Checkerboard of 8 x 8 blocks, used as the pixel rule for every test bitmap: true where the block
// indices add up to an even number, e.g. (0,0) and (8,8) true, (0,8) false.
bool Stripes(int row, int column) {
    return (row / 8 + column / 8) % 2 == 0;
}

// The constructor arguments are copied into the lambda, so the Show can run later, when its row
// runs; each run builds a fresh ScriptedInteraction and dialog, shows it without a modal loop and
// inspects it while both still live, since both are destroyed when the lambda returns.
template <class Dialog, class... Args> Show Shown(Args... args) {
    return [=](const Inspect& inspect) {
        ScriptedInteraction ui;
        Dialog dialog(ui, args...);
        dialog.show();
        inspect(dialog);
    };
}

// The front dialog is run with DoModalWithFrame, so the inspection is queued in
// ws.ui.dialogScripts before that call instead of after it; the script first draws the picture, so
// the dialog is judged at the size the picture gives it.
Show FrontDialogShowing(int width, int height) {
    return [=](const Inspect& inspect) {
        GuiWorkspace ws;
        // The width and height give the picture's shape; the rows use a wide 600 x 200 and a tall
        // 480 x 640 one.
        const QString picture = WriteBitmap(ws.Path("secreto.bmp"), width, height, Stripes);
        CFrontDialog dialog;
        ws.ui.dialogScripts = {[&](QDialog&) {
            dialog.DrawImageFile(picture);
            inspect(dialog);
        }};
        dialog.DoModalWithFrame(&ws.frame);
    };
}

// The main window with a secret open and the largest threshold scheme.
void OpenSecret(GuiWorkspace& ws) {
    // The answer is queued before OnOpenSecretImage, the command that asks for a file, and it
    // names the bitmap written here.
    ws.ui.fileAnswers = {WriteBitmap(ws.Path("secret.bmp"), 120, 90, Stripes)};
    ws.frame.OnOpenSecretImage();
    ws.frame.SetThresholdScheme(9, 5);
}

// A (3,2) share set made from the secret, the lab's offer taken or left.
void MakeShares(GuiWorkspace& ws, bool openInLab) {
    ws.ui.fileAnswers = {WriteBitmap(ws.Path("secret.bmp"), 120, 90, Stripes)};
    ws.frame.OnOpenSecretImage();
    ws.frame.SetThresholdScheme(3, 2);
    // Queued before OnEncrypt, which asks this yes/no question; true takes the lab's offer and
    // false leaves it.
    ws.ui.yesNoAnswers = {openInLab};
    ws.frame.OnEncrypt();
}

// A command of the main window that runs a dialog, inspected as it runs.
Show DialogOfCommand(void (CShareFrame::*command)()) {
    // Each run starts from a fresh workspace with a share set made and the lab declined, so that
    // the print and help commands have something to act on.
    return [=](const Inspect& inspect) {
        GuiWorkspace ws;
        MakeShares(ws, false);
        ws.ui.dialogScripts = {[&](QDialog& dialog) { inspect(dialog); }};
        (ws.frame.*command)();
        // Exactly one dialog title must have been recorded, so the row fails if the command showed
        // no dialog or more than one.
        QCOMPARE(ws.ui.dialogTitles.size(), 1);
    };
}

Show ConvertDialogIn(Language language) {
    return [=](const Inspect& inspect) {
        // The pixels are appended row by row, matching width x height, as a diagonal ramp; e.g. at
        // (300,10) the level is 310 % 256 = 54.
        GreyImage grey{320, 240, {}};
        for (int y = 0; y < grey.height; ++y)
            for (int x = 0; x < grey.width; ++x)
                grey.levels.push_back(static_cast<std::uint8_t>((x + y) % 256));
        CConvertDialog dialog(grey, "holiday-photo.jpg", "holiday-photo.bw.bmp", nullptr, language);
        dialog.show();
        inspect(dialog);
    };
}

// Long work as the progress dialog sees it, at its longest step.
class StepWork final : public CRunningWork {
public:
    // A CRunningWork that never ends: Finished stays false, Permille stays 300 (30%), and Start,
    // Cancel and WaitUntilFinished do nothing, so the dialog keeps showing this one step.
    explicit StepWork(Language language) : m_language(language) {}
    void Start() override {}
    // The step text is given in both languages because the Spanish text is the longer of the two
    // and must fit as well.
    QString Step() const override {
        return InLanguage(m_language, "Building the basis matrices...",
                          "Construyendo las matrices base...");
    }
    int Permille() const override { return 300; }
    bool Finished() const override { return false; }
    void Cancel() override {}
    void WaitUntilFinished() override {}
    Language SpokenLanguage() const override { return m_language; }

private:
    Language m_language;
};

Show ProgressIn(Language language) {
    return [=](const Inspect& inspect) {
        StepWork work(language);
        CWorkDialog dialog(work, nullptr);
        dialog.show();
        inspect(dialog);
    };
}

// make runs anew each time the Show runs; the unique_ptr owns the box and destroys it once the
// inspection returns.
Show Box(std::function<std::unique_ptr<QMessageBox>()> make) {
    return [=](const Inspect& inspect) {
        const std::unique_ptr<QMessageBox> box = make();
        box->show();
        inspect(*box);
    };
}

Show GoOnQuestionIn(Language language) {
    return Box([language] {
        // Designated initializers, which C++ requires in the member order of jobs::SplitQuestion;
        // the fields not named here are value-initialized.
        const jobs::SplitQuestion question{.kind = jobs::SplitQuestion::Kind::kLowContrast,
                                           .method = kSquareSubpixelExpansion,
                                           .shares = 9,
                                           .m = 4096,
                                           .contrastSubpixels = 1};
        return MakeGoOnBox(nullptr, ContrastWarning(question, language),
                           InLanguage(language, "Encrypt SI", "Encriptar"), language);
    });
}

// A failure naming two long paths, which cannot be broken between words.
Show FailureIn(Language language) {
    return Box([language] {
        // Adjacent string literals join at compile time into one folder path with no spaces in it.
        const std::string folder = "/home/participant/Documents/visual-cryptography/experiments/"
                                   "2026-12-13-printed-on-transparencies-at-600-dpi";
        const Fault fault = MakeFault(Failure::kSplitOverwritesInput,
                                      {folder + "/capa1.bmp", folder + "/secret-picture.bmp"});
        return MakeMessageBox(nullptr, FaultText(fault, language), {});
    });
}

Show ViewerOfShare(int width, int height) {
    return [=](const Inspect& inspect) {
        // viewer is declared after dir, so it is destroyed first, before the folder that holds its
        // share.
        TempDir dir;
        const QString share = WriteBitmap(
            QString::fromStdString((dir.path() / "capa1.bmp").string()), width, height, Stripes);
        oculet::CViewerDlg viewer(share);
        viewer.show();
        inspect(viewer);
    };
}

// Places one control, or more, in the fixture window.
using Place = std::function<void(QWidget& window)>;

// Measures in the application font, the same font initTestCase checks, so the fixture geometries
// match what CutTexts measures.
int Advance(const QString& text) {
    return QFontMetrics(QApplication::font()).horizontalAdvance(text);
}

int LineHeight() {
    return QFontMetrics(QApplication::font()).height();
}

// Control must be constructible from (text, parent); the window owns it as its parent, and the
// object name "c" is the prefix checkerFindsCutTexts expects in a report. at gets the text so that
// a geometry can be derived from its measured width.
template <class Control> Place One(QString text, std::function<QRect(const QString&)> at) {
    return [=](QWidget& window) {
        auto* control = new Control(text, &window);
        control->setObjectName("c");
        control->setGeometry(at(text));
    };
}

// A word-wrapped label at (10,10); the width decides where its lines break and the height how many
// lines it has room for.
Place Wrapped(QString text, int width, int height) {
    return [=](QWidget& window) {
        auto* label = new QLabel(text, &window);
        label->setObjectName("c");
        label->setWordWrap(true);
        label->setGeometry(10, 10, width, height);
    };
}

Place Combo(QString item, int width) {
    return [=](QWidget& window) {
        auto* combo = new QComboBox(&window);
        combo->setObjectName("c");
        combo->addItem(item);
        combo->setGeometry(10, 10, width, 30);
    };
}

// An edit as high as a form gives it; its text, or when empty its hint.
Place Edit(QString text, QString hint, int width) {
    return [=](QWidget& window) {
        auto* edit = new QLineEdit(text, &window);
        edit->setObjectName("c");
        edit->setPlaceholderText(hint);
        edit->setGeometry(10, 10, width, 30);
    };
}

} // namespace

// These declarations let QTest::addColumn and QFETCH hold std::function values as test data.
Q_DECLARE_METATYPE(Show)
Q_DECLARE_METATYPE(Place)

class WindowFitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void checkerFindsCutTexts_data();
    void checkerFindsCutTexts();
    void checkerFindsWindowsOffTheScreen_data();
    void checkerFindsWindowsOffTheScreen();
    void everyWindowFitsAndShowsItsTextsWhole_data();
    void everyWindowFitsAndShowsItsTextsWhole();

private:
    // Lives as long as the test object, so the settings path set in initTestCase stays valid for
    // every row.
    TempDir m_settingsFolder;
};

// The screen and the fonts are the ones the windows are judged on; the print
// dialogs' remembered choices never come from the user's own settings.
void WindowFitTest::initTestCase() {
    // If either check fails, initTestCase fails and no test function runs, so a run under another
    // screen or font reports that instead of giving misleading results.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), kScreen);
    QCOMPARE(QFontInfo(QApplication::font()).family(), QString("DejaVu Sans"));
    // Test mode sends QStandardPaths to test-only locations.
    QStandardPaths::setTestModeEnabled(true);
    const QString settings = QString::fromStdString(m_settingsFolder.path().string());
    // The native and the INI settings formats are both redirected, whichever one a dialog's
    // QSettings uses.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings);
}

void WindowFitTest::checkerFindsCutTexts_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<bool>("cut");
    const QString text = QStringLiteral("Threshold (%):");
    // line yields a geometry one text line high at (10,10) with a fixed width, whatever the text.
    const auto line = [](int width) {
        return [width](const QString&) { return QRect(10, 10, width, LineHeight()); };
    };
    // The first rows mark the edge of the check: a label exactly Advance(text) wide passes, and
    // one pixel less in width or in height is a cut.
    QTest::newRow("label exactly as wide as its text")
        << One<QLabel>(text, line(Advance(text))) << false;
    QTest::newRow("label a pixel narrower") << One<QLabel>(text, line(Advance(text) - 1)) << true;
    QTest::newRow("label a pixel lower than its line") << One<QLabel>(text, [](const QString& t) {
        return QRect(10, 10, Advance(t), LineHeight() - 1);
    }) << true;
    // Advance("aaaa") + 2 holds "aaaa" but not "aaaa bbbb", so the label breaks into two lines;
    // two lines of height pass, one fails, and the single word "Unbreakable" is cut by its width,
    // whatever the height.
    QTest::newRow("wrapped label with room for its two lines")
        << Wrapped("aaaa bbbb", Advance("aaaa") + 2, 2 * LineHeight()) << false;
    QTest::newRow("wrapped label one line high")
        << Wrapped("aaaa bbbb", Advance("aaaa") + 2, LineHeight()) << true;
    QTest::newRow("wrapped label with a word wider than it")
        << Wrapped("Unbreakable", Advance("Unbreakable") - 4, 4 * LineHeight()) << true;
    // Buttons, check boxes and radio boxes need room beyond their text for a frame or an
    // indicator: +30 and +40 are enough in these fonts, and exactly the text's width is always a
    // cut.
    QTest::newRow("button with room for its frame")
        << One<QPushButton>(text, line(Advance(text) + 30)) << false;
    QTest::newRow("button only as wide as its text")
        << One<QPushButton>(text, line(Advance(text))) << true;
    QTest::newRow("check box beside its indicator")
        << One<QCheckBox>(text, line(Advance(text) + 40)) << false;
    QTest::newRow("check box only as wide as its text")
        << One<QCheckBox>(text, line(Advance(text))) << true;
    QTest::newRow("radio box only as wide as its text")
        << One<QRadioButton>(text, line(Advance(text))) << true;
    QTest::newRow("group box wider than its title")
        << One<QGroupBox>(text, [](const QString& t) { return QRect(10, 10, 2 * Advance(t), 60); })
        << false;
    QTest::newRow("group box narrower than its title")
        << One<QGroupBox>(text, [](const QString& t) { return QRect(10, 10, Advance(t) / 2, 60); })
        << true;
    // A combo box also needs room for its arrow; +60 is enough.
    QTest::newRow("combo box beside its arrow") << Combo(text, Advance(text) + 60) << false;
    QTest::newRow("combo box only as wide as its item") << Combo(text, Advance(text)) << true;
    // Edit gives a height of 30; the last of these rows uses One<QLineEdit> with only one text
    // line of height, which is a cut even with +20 of width.
    QTest::newRow("line edit with room for its text")
        << Edit(text, QString(), Advance(text) + 20) << false;
    QTest::newRow("line edit only as wide as its text")
        << Edit(text, QString(), Advance(text)) << true;
    // An empty edit is judged by its hint.
    QTest::newRow("empty line edit only as wide as its hint")
        << Edit(QString(), text, Advance(text)) << true;
    QTest::newRow("line edit a line high")
        << One<QLineEdit>(text, line(Advance(text) + 20)) << true;
    // The label alone is as wide as its text, but its group box is half that wide, so only the
    // clipping by its parent cuts it; the box has no title and no name, so the one report expected
    // is the label's.
    QTest::newRow("label cut off by the box it lies in") << Place([text](QWidget& window) {
        auto* box = new QGroupBox(&window);
        box->setGeometry(0, 0, Advance(text) / 2, 60);
        auto* label = new QLabel(text, box);
        label->setObjectName("c");
        label->setGeometry(5, 20, Advance(text), LineHeight());
    }) << true;
    // At 5 x 5 this label would be cut, but hidden controls are not judged, so no report is
    // expected.
    QTest::newRow("hidden label not judged") << Place([text](QWidget& window) {
        auto* label = new QLabel(text, &window);
        label->setGeometry(10, 10, 5, 5);
        label->hide();
    }) << false;
}

// The window is shown before CutTexts so that visibility is real; a cut row must give exactly one
// report, in the "name: text" form.
void WindowFitTest::checkerFindsCutTexts() {
    QFETCH(Place, place);
    QFETCH(bool, cut);
    QWidget window;
    window.resize(600, 200);
    place(window);
    window.show();
    const QStringList found = CutTexts(window);
    QCOMPARE(found.size(), cut ? 1 : 0);
    if (cut)
        QVERIFY2(found[0].startsWith("c: "), qPrintable(found[0]));
}

void WindowFitTest::checkerFindsWindowsOffTheScreen_data() {
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<bool>("titleWhole");
    QTest::newRow("inside") << QRect(100, 100, 800, 600) << "Lumisplit" << true << true;
    QTest::newRow("no room for the side borders")
        << QRect(0, 40, 1280, 600) << "Lumisplit" << false << true;
    QTest::newRow("no room for the title bar")
        << QRect(0, 40, 800, 1000) << "Lumisplit" << false << true;
    // 1000 + 400 = 1400, which passes the screen's right edge at 1280.
    QTest::newRow("partly off the right edge")
        << QRect(1000, 100, 400, 300) << "Lumisplit" << false << true;
    // The window fits but the long title does not, so OutsideScreen and TitleShowsWhole are judged
    // apart.
    QTest::newRow("too small for its title")
        << QRect(100, 100, 200, 100) << "Construyendo las matrices base..." << true << false;
}

void WindowFitTest::checkerFindsWindowsOffTheScreen() {
    QFETCH(QRect, geometry);
    QFETCH(QString, title);
    QFETCH(bool, inside);
    QFETCH(bool, titleWhole);
    QWidget window;
    window.setWindowTitle(title);
    window.setGeometry(geometry);
    window.show();
    QCOMPARE(OutsideScreen(window, kScreen).isEmpty(), inside);
    QCOMPARE(TitleShowsWhole(window), titleWhole);
}

void WindowFitTest::everyWindowFitsAndShowsItsTextsWhole_data() {
    QTest::addColumn<Show>("show");
    QTest::newRow("front dialog, a wide picture") << FrontDialogShowing(600, 200);
    QTest::newRow("front dialog, a tall picture") << FrontDialogShowing(480, 640);
    // The main window is not a dialog, so it is shown without a modal loop, with a secret open.
    QTest::newRow("main window") << Show([](const Inspect& inspect) {
        GuiWorkspace ws;
        OpenSecret(ws);
        ws.frame.show();
        inspect(ws.frame);
    });
    QTest::newRow("(k,n) parameters") << Shown<CKxNDialog>(2, 3);
    QTest::newRow("(n,n) parameters") << Shown<CNxNDialog>(3);
    QTest::newRow("(2,n) parameters") << Shown<C2xNDialog>(3);
    QTest::newRow("general parameters") << Shown<CGenDialog>(3);
    QTest::newRow("minimal qualified sets of 9") << Shown<CMinQualSetDialog>(9);
    QTest::newRow("layers to combine, Spanish") << Shown<CCoalesceDialog>(9);
    QTest::newRow("conversion, English") << ConvertDialogIn(Language::kEnglish);
    QTest::newRow("conversion, Spanish") << ConvertDialogIn(Language::kSpanish);
    QTest::newRow("print setup, shares") << DialogOfCommand(&CShareFrame::OnPrintShares);
    QTest::newRow("print setup, calibration sheet")
        << DialogOfCommand(&CShareFrame::OnPrintCalibration);
    // MakeShares(ws, true) takes the lab's offer; the count checks that the lab holds the three
    // shares before it is judged.
    QTest::newRow("stacking lab with a set open") << Show([](const Inspect& inspect) {
        GuiWorkspace ws;
        MakeShares(ws, true);
        CStackLab& lab = ws.frame.Lab().Lab();
        QCOMPARE(lab.ShareCount(), 3);
        lab.show();
        inspect(lab);
    });
    QTest::newRow("help") << DialogOfCommand(&CShareFrame::OnHelp);
    QTest::newRow("progress, English") << ProgressIn(Language::kEnglish);
    QTest::newRow("progress, Spanish") << ProgressIn(Language::kSpanish);
    QTest::newRow("go on or stop, English") << GoOnQuestionIn(Language::kEnglish);
    QTest::newRow("go on or stop, Spanish") << GoOnQuestionIn(Language::kSpanish);
    QTest::newRow("long failure, English") << FailureIn(Language::kEnglish);
    QTest::newRow("long failure, Spanish") << FailureIn(Language::kSpanish);
    QTest::newRow("viewer, a tall share") << ViewerOfShare(480, 640);
}

void WindowFitTest::everyWindowFitsAndShowsItsTextsWhole() {
    QFETCH(Show, show);
    QStringList problems;
    bool inspected = false;
    // inspected makes the row fail if the Show never ran the inspection; otherwise an unchecked
    // window would pass.
    show([&](QWidget& window) {
        inspected = true;
        // All three checks add to one list, so a failing row reports every problem at once, one
        // per line.
        problems << CutTexts(window) << OutsideScreen(window, kScreen);
        if (!TitleShowsWhole(window))
            problems << "title: " + window.windowTitle();
    });
    QVERIFY(inspected);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

// QTEST_MAIN creates the application object and runs every private slot; the included .moc is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(WindowFitTest)
#include "WindowFitTest.moc"
