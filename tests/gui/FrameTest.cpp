// The main window as created, its canvas, and the file commands.

#include "GuiWorkspace.h"
#include "base/Version.h"
#include "princip/HelpText.h"
#include "shell/SchemeBar.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextFragment>
#include <QTimer>
#include <functional>

using namespace lumisplit;
using namespace lumisplit::test;

namespace {

// Qt Test cases for the main window, CShareFrame, each built inside its own GuiWorkspace, whose ui
// object records the file dialogs, messages and dialog titles the frame produces. Tests queue
// results in ui.fileAnswers and ui.dialogScripts before calling a command handler, and the frame
// consumes them in the order it asks. Results are checked through the frame's accessors, the image
// selector, the status bar and the canvas. The helpers in the anonymous namespace count black
// canvas pixels, check that one picture is all the canvas shows, and open five tell-apart bitmaps
// for the tests that need a list.
int BlackCanvasPixels(const QImage& canvas) {
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            count += IsBlack(canvas.pixel(x, y)) ? 1 : 0;
    return count;
}

// The file's small picture is on the canvas, and the canvas holds no other black pixel.
void VerifyCanvasShowsOnly(const CShareFrame& frame, const QString& path) {
    // The file is read again here, apart from the frame, so the check compares the canvas with
    // what is on disk now.
    const CBmpImage image = ReadBitmap(path);
    VerifyCanvasShows(frame, image);
    // The black pixels of the picture, counted through GetPixelBW's 'b'; with VerifyCanvasShows
    // this pins the canvas to exactly this picture.
    int black = 0;
    for (int r = 0; r < image.Height(); ++r)
        for (int c = 0; c < image.Width(); ++c)
            black += image.GetPixelBW(r, c) == 'b' ? 1 : 0;
    // Equal counts mean nothing from an earlier picture was left drawn around the new one.
    QCOMPARE(BlackCanvasPixels(frame.Canvas()), black);
}

// Item texts in selector order, so whole lists can be compared in one QCOMPARE.
QStringList SelectorTexts(const QComboBox& selector) {
    QStringList texts;
    for (int i = 0; i < selector.count(); ++i)
        texts << selector.itemText(i);
    return texts;
}

// Five small pictures a.bmp .. e.bmp, told apart by the column of their one black pixel.
QStringList OpenFive(GuiWorkspace& ws) {
    QStringList paths;
    // One answer is queued right before each OnOpenSecretImage, so each call takes exactly that
    // path; the returned list follows opening order, which is also the selector's order.
    for (int i = 0; i < 5; ++i) {
        // 'a' + i gives the names a.bmp for i = 0 through e.bmp for i = 4.
        const QString path = ws.Path(QString(QChar('a' + i)) + ".bmp");
        WriteBitmap(path, 5, 2, [i](int r, int c) { return r == 0 && c == i; });
        ws.ui.fileAnswers.push_back(path);
        ws.frame.OnOpenSecretImage();
        paths << path;
    }
    return paths;
}

} // namespace

class FrameTest : public QObject {
    Q_OBJECT
private slots:
    void defaultsAfterCreation();
    void menuItemsCarryTheirCommandIds();
    void canvasPlacement_data();
    void canvasPlacement();
    void openSecretImage();
    void openSecretImageCancelled();
    void imageSelectorRereadsTheChosenFile();
    void registerImageNameKeepsAtMost25();
    void eachFileIsListedOnce();
    void closeWithFiveEntriesAndTheThirdSelected();
    void closeTheOnlyEntry();
    void closeAll();
    void saveCurrentAs_data();
    void saveCurrentAs();
    void saveCurrentAsWithEmptyListAsksNothing();
    void saveCurrentAsCancelledChangesNothing();
    void saveCurrentAsThatCannotWriteKeepsTheEntry();
    void tabReachesEverySelector();
    void schemeStatusFollowsEveryChange();
    void helpShowsTheReadmeWithItsPictures();
    void aboutUsesTheApplicationCaption();
    void helpFindsTheReadmeFromTheProgramFolder_data();
    void helpFindsTheReadmeFromTheProgramFolder();
    void exitEndsEveryEventLoop();
};

// The window as constructed, before it is shown: title, size, scheme-bar defaults, an empty image
// list and a blank canvas.
void FrameTest::defaultsAfterCreation() {
    GuiWorkspace ws;
    CShareFrame& frame = ws.frame;
    QVERIFY(!frame.isVisible());
    QCOMPARE(frame.windowTitle(), QString("Lumisplit"));
    // 900 x 600 where the screen has room; never beyond the screen's available area.
    const QRect available = frame.screen()->availableGeometry();
    // On a screen 1280 wide the width is exactly 900; on one 800 wide it is 800.
    QCOMPARE(frame.width(), std::min(900, available.width()));
    QVERIFY(frame.height() <= 600);
    QVERIFY(available.contains(frame.geometry()));

    const CSchemeBar& bar = frame.SchemeBar();
    // The scheme bar starts on the first scheme and first method with two participants and a
    // threshold of two, and no qualified sets.
    QCOMPARE(bar.m_nScheme, 0);
    QCOMPARE(bar.m_nMethod, 0);
    QCOMPARE(bar.m_nParticipants, 2);
    QCOMPARE(bar.m_nThreshold, 2);
    QVERIFY(!bar.m_pQualifiedSets.has_value());
    QCOMPARE(frame.ImageCount(), 0);
    QVERIFY(frame.CurrentImage() == nullptr);
    QVERIFY(frame.SecretPath().isEmpty());
    // The canvas keeps a fixed 1024 x 768 size even with no picture, and none of its pixels is
    // black.
    QCOMPARE(frame.Canvas().size(), QSize(1024, 768));
    QCOMPARE(BlackCanvasPixels(frame.Canvas()), 0);

    // The four buttons in order, each with its picture and its command's name
    // as tooltip; then the three selectors.
    QStringList buttonIds;
    QStringList tips;
    // Only actions that are not separators and carry data count as buttons; their object names are
    // the command ids checked next.
    for (QAction* action : bar.actions())
        if (!action->isSeparator() && action->data().isValid()) {
            buttonIds << action->objectName();
            tips << action->toolTip();
            QVERIFY(!action->icon().isNull());
        }
    QCOMPARE(buttonIds, (QStringList{"3002", "3003", "3005", "3006"}));
    QCOMPARE(tips, (QStringList{"Open SI", "Save current as", "Encrypt SI", "Combine shares"}));

    // One row per selector: its object name, fixed width, entries, and the index selected at
    // start.
    struct SelectorCase {
        QComboBox* selector;
        const char* id;
        int width;
        QStringList texts;
        int selected;
    };
    // The image selector starts empty, so its current index is -1.
    const SelectorCase selectors[] = {
        {&bar.SchemeSelector(),
         "3010",
         200,
         {"(2,2)-threshold VCS", "(2,n)-threshold VCS", "(n,n)-threshold VCS",
          "(k,n)-threshold VCS", "General Access Structure"},
         0},
        {&bar.MethodSelector(),
         "3011",
         270,
         {"Random basis column", "Pixel sampling", "Square subpixel expansion",
          "Smallest square expansion w/ filler", "Smallest square expansion w/o filler",
          "Extended VCS: preserve size...", "Extended VCS: preserve detail..."},
         0},
        {&bar.ImageSelector(), "3012", 240, {}, -1},
    };
    for (const SelectorCase& c : selectors) {
        QCOMPARE(c.selector->objectName(), QString(c.id));
        QCOMPARE(c.selector->width(), c.width);
        QVERIFY(!c.selector->isEditable());
        QCOMPARE(SelectorTexts(*c.selector), c.texts);
        QCOMPARE(c.selector->currentIndex(), c.selected);
    }
}

// Checks the menu bar's menus and, item by item, text without '&', command id and shortcut, in
// order.
void FrameTest::menuItemsCarryTheirCommandIds() {
    GuiWorkspace ws;
    // Every menu and command is reached by keyboard: one access key each,
    // none taken twice at its level; the texts shown are the same without it.
    const auto keyOf = [](const QString& text) {
        // keyOf gives the lower-cased character after the one '&'; it gives a null QChar when
        // there is no '&', when '&' is last, or when a second '&' follows, so "&File" yields 'f'
        // and such texts fail the check below.
        const qsizetype at = text.indexOf('&');
        return at >= 0 && at + 1 < text.size() && text.indexOf('&', at + 1) < 0
                   ? text.at(at + 1).toLower()
                   : QChar();
    };
    QStringList menus;
    QStringList items;
    QSet<QChar> menuKeys;
    // Menu access keys are gathered across the whole bar, item keys anew for each menu, so the
    // same letter may appear in different menus.
    for (QAction* menuAction : ws.frame.menuBar()->actions()) {
        menus << QString(menuAction->text()).remove('&');
        const QChar menuKey = keyOf(menuAction->text());
        QVERIFY2(!menuKey.isNull() && !menuKeys.contains(menuKey), qPrintable(menuAction->text()));
        menuKeys.insert(menuKey);
        QSet<QChar> itemKeys;
        for (QAction* item : menuAction->menu()->actions()) {
            if (item->isSeparator()) {
                items << "-";
                continue;
            }
            QVERIFY(item->isEnabled());
            // Each item's object name must equal the id stored in its data.
            QCOMPARE(item->objectName(), item->data().toString());
            const QChar key = keyOf(item->text());
            QVERIFY2(!key.isNull() && !itemKeys.contains(key), qPrintable(item->text()));
            itemKeys.insert(key);
            // An item is written as "text=id", plus " shortcut" when one is set, e.g. "Open
            // SI...=2001 Ctrl+O".
            items << QString(item->text()).remove('&') + "=" + item->data().toString() +
                         (item->shortcut().isEmpty() ? QString()
                                                     : " " + item->shortcut().toString());
        }
    }
    // Optimal contrast is a toggle that starts off.
    QVERIFY(ws.frame.OptimalContrastAction().isCheckable());
    QVERIFY(!ws.frame.OptimalContrastAction().isChecked());
    QCOMPARE(ws.frame.menuBar()->objectName(), QString("LUMISPLIT"));
    QCOMPARE(menus, (QStringList{"File", "Encrypt", "Coalesce", "Help", "View"}));
    QCOMPARE(items, (QStringList{"Open SI...=2001 Ctrl+O",
                                 "New secret from text...=2008 Ctrl+T",
                                 "Close=2004",
                                 "Close all=2002",
                                 "Save current as...=2003 Ctrl+S",
                                 "Print shares...=2005 Ctrl+P",
                                 "Export shares for printing...=2006 Ctrl+Shift+E",
                                 "Print calibration sheet...=2007",
                                 "Read a printed share...=2009",
                                 "-",
                                 "Exit=2000 Ctrl+Q",
                                 "Encrypt SI=2010 Ctrl+E",
                                 "Optimal contrast=2011",
                                 "Second secret...=2012",
                                 "With an existing share as key...=2013",
                                 "Combine shares...=2020 Ctrl+K",
                                 "Help...=2051",
                                 "About Lumisplit...=2052",
                                 "Stacking lab...=2060 Ctrl+L",
                                 "-",
                                 "Fit=2061 Ctrl+0",
                                 "Actual size=2062 Ctrl+1",
                                 "Zoom in=2063 Ctrl++",
                                 "Zoom out=2064 Ctrl+-"}));
}

// Where a stored bitmap pixel lands on the canvas: canvas x is the column, canvas y is 30 +
// (height - 1 - row), so stored rows run from the bottom up.
void FrameTest::canvasPlacement_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("blackRow"); // the one black stored row
    QTest::addColumn<int>("blackColumn");
    QTest::addColumn<QPoint>("canvasPoint");
    QTest::newRow("one black pixel") << 1 << 1 << 0 << 0 << QPoint(0, 30);
    // Height 3, stored row 0: y = 30 + (3 - 1 - 0) = 32; column 3 gives x = 3.
    QTest::newRow("first stored row at the bottom") << 4 << 3 << 0 << 3 << QPoint(3, 32);
    // Stored row 2 of 3: y = 30 + 0 = 30.
    QTest::newRow("last stored row on row 30") << 4 << 3 << 2 << 1 << QPoint(1, 30);
    // Row 799 of 800 would fall on y = 30, but column 1050 lies past the 1024-wide canvas, so no
    // black pixel is drawn at all; (-1, -1) marks that case.
    QTest::newRow("beyond the canvas is dropped") << 1100 << 800 << 799 << 1050 << QPoint(-1, -1);
}

// Opens one picture with a single black pixel and checks that exactly one canvas pixel is black,
// at the expected point, or none.
void FrameTest::canvasPlacement() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, blackRow);
    QFETCH(int, blackColumn);
    QFETCH(QPoint, canvasPoint);
    GuiWorkspace ws;
    ws.ui.fileAnswers.push_back(
        WriteBitmap(ws.Path("secret.bmp"), width, height,
                    [&](int r, int c) { return r == blackRow && c == blackColumn; }));
    ws.frame.OnOpenSecretImage();

    // A negative x in the data row means the pixel is expected to be dropped.
    const bool onCanvas = canvasPoint.x() >= 0;
    QCOMPARE(BlackCanvasPixels(ws.frame.Canvas()), onCanvas ? 1 : 0);
    if (onCanvas)
        QVERIFY(IsBlack(ws.frame.Canvas().pixel(canvasPoint)));
}

// Opening a secret records one open dialog with its title and filters, lists the file, shows it,
// and changes the working folder.
void FrameTest::openSecretImage() {
    GuiWorkspace ws;
    const QDir sub(ws.Path("sub"));
    QVERIFY(QDir().mkpath(sub.path()));
    // A 6 x 4 picture with black where (r + c) is a multiple of 3, so the canvas check has several
    // pixels to match.
    const QString path = WriteBitmap(sub.filePath("secret.bmp"), 6, 4,
                                     [](int r, int c) { return (r + c) % 3 == 0; });
    ws.ui.fileAnswers.push_back(path);
    ws.frame.OnOpenSecretImage();

    QCOMPARE(ws.ui.fileDialogs.size(), std::size_t{1});
    const FileRequest& request = ws.ui.fileDialogs[0];
    QCOMPARE(request.kind, FileRequest::Kind::Open);
    QCOMPARE(request.title, QString("Seleccione la imagen que desea encriptar"));
    QCOMPARE(request.filter, QString("Bitmap Files(*.bmp);;Pictures(*.bmp *.png *.jpg *.jpeg *.tif "
                                     "*.tiff *.webp *.gif);;All Files(*.*)"));
    // The open dialog only accepts existing files.
    QVERIFY(request.mustExist);

    // The frame keeps the full path, while the selector shows only the file name.
    QCOMPARE(ws.frame.SecretPath(), path);
    QCOMPARE(ws.frame.ImageCount(), 1);
    QCOMPARE(ws.frame.ImageName(0), path);
    QCOMPARE(SelectorTexts(ws.frame.ImageSelector()), QStringList{"secret.bmp"});
    QCOMPARE(ws.frame.ImageSelector().currentIndex(), 0);
    QCOMPARE(QDir::currentPath(), sub.path()); // later relative files land beside the secret
    QVERIFY(ws.frame.CurrentImage() != nullptr);
    QCOMPARE(ws.frame.CurrentImage()->Width(), 6);
    VerifyCanvasShowsOnly(ws.frame, path);
    // A successful open shows no message.
    QVERIFY(ws.ui.messages.empty());
}

// The second open is answered with std::nullopt, so its dialog returns no file.
void FrameTest::openSecretImageCancelled() {
    GuiWorkspace ws;
    const QString first = WriteBitmap(ws.Path("first.bmp"), 2, 2, [](int, int) { return true; });
    ws.ui.fileAnswers = {first, std::nullopt};
    ws.frame.OnOpenSecretImage();
    ws.frame.OnOpenSecretImage();

    // The cancelled open adds no entry and keeps the first secret's path.
    QCOMPARE(ws.frame.ImageCount(), 1);
    QCOMPARE(ws.frame.SecretPath(), first);
    QCOMPARE(BlackCanvasPixels(ws.frame.Canvas()), 0); // the canvas was cleared all the same
}

// Choosing an entry in the image selector loads its file from disk each time rather than keeping
// the earlier picture.
void FrameTest::imageSelectorRereadsTheChosenFile() {
    GuiWorkspace ws;
    const QStringList paths = OpenFive(ws);
    QComboBox& selector = ws.frame.ImageSelector();
    selector.setCurrentIndex(1);
    // setCurrentIndex alone does not emit QComboBox::activated, so the signal is emitted by hand
    // to run the frame's handler.
    emit selector.activated(1);
    VerifyCanvasShowsOnly(ws.frame, paths[1]);

    // The file changed on disk: choosing the entry again shows the new picture.
    WriteBitmap(paths[1], 3, 3, [](int r, int) { return r == 2; });
    emit selector.activated(1);
    VerifyCanvasShowsOnly(ws.frame, paths[1]);
    // The new width of 3 shows the file was read again, not reused from the first load.
    QCOMPARE(ws.frame.CurrentImage()->Width(), 3);
}

// The image list holds at most 25 entries: RegisterImageName returns the index it used, and once
// 25 are held a new name takes the last slot.
void FrameTest::registerImageNameKeepsAtMost25() {
    GuiWorkspace ws;
    for (int i = 0; i < 25; ++i)
        QCOMPARE(ws.frame.RegisterImageName(QString("n%1").arg(i), QString("t%1").arg(i)), i);
    // The 26th name gets index 24, replacing "n24" while entries 0 to 23 stay as they were.
    QCOMPARE(ws.frame.RegisterImageName("late", "late text"), 24);

    QCOMPARE(ws.frame.ImageCount(), 25);
    QCOMPARE(ws.frame.ImageSelector().count(), 25);
    QCOMPARE(ws.frame.ImageName(23), QString("n23"));
    QCOMPARE(ws.frame.ImageName(24), QString("late"));
    QCOMPARE(ws.frame.ImageSelector().itemText(23), QString("t23"));
    QCOMPARE(ws.frame.ImageSelector().itemText(24), QString("late text"));
}

// Opening the same file twice and encrypting it twice still lists each file once: s.bmp and the
// two shares.
void FrameTest::eachFileIsListedOnce() {
    GuiWorkspace ws;
    const QString secret = WriteBitmap(ws.Path("s.bmp"), 4, 4, [](int r, int) { return r < 2; });
    ws.ui.fileAnswers = {secret, secret};
    ws.frame.OnOpenSecretImage();
    ws.frame.OnOpenSecretImage();
    // Selecting the secret again before each encryption, so both runs work on s.bmp and write the
    // same share names.
    ws.frame.ImageSelector().setCurrentIndex(0);
    ws.frame.OnEncrypt();
    ws.frame.ImageSelector().setCurrentIndex(0);
    ws.frame.OnEncrypt();

    QCOMPARE(SelectorTexts(ws.frame.ImageSelector()),
             (QStringList{"s.bmp", "capa1.bmp", "capa2.bmp"}));
    QCOMPARE(ws.frame.ImageCount(), 3);
    // After encrypting, the selection moves to the first share, at index 1.
    QCOMPARE(ws.frame.ImageSelector().currentIndex(), 1); // the new first share
}

// Closing the middle one of five entries removes only it, keeps the others in order, and selects
// and shows the first.
void FrameTest::closeWithFiveEntriesAndTheThirdSelected() {
    GuiWorkspace ws;
    const QStringList paths = OpenFive(ws);
    ws.frame.ImageSelector().setCurrentIndex(2);
    ws.frame.OnCloseImage();

    QCOMPARE(ws.frame.ImageCount(), 4);
    QStringList names;
    for (int i = 0; i < ws.frame.ImageCount(); ++i)
        names << ws.frame.ImageName(i);
    QCOMPARE(names, (QStringList{paths[0], paths[1], paths[3], paths[4]}));
    QCOMPARE(SelectorTexts(ws.frame.ImageSelector()),
             (QStringList{"a.bmp", "b.bmp", "d.bmp", "e.bmp"}));
    // After the close the selection is index 0, not the entry that followed the closed one.
    QCOMPARE(ws.frame.ImageSelector().currentIndex(), 0);
    VerifyCanvasShowsOnly(ws.frame, paths[0]);
}

// Closing the last entry empties the list, the selector and the canvas.
void FrameTest::closeTheOnlyEntry() {
    GuiWorkspace ws;
    ws.ui.fileAnswers.push_back(WriteBitmap(ws.Path("x.bmp"), 2, 2, [](int, int) { return true; }));
    ws.frame.OnOpenSecretImage();
    ws.frame.OnCloseImage();
    QCOMPARE(ws.frame.ImageCount(), 0);
    QCOMPARE(ws.frame.ImageSelector().count(), 0);
    QCOMPARE(BlackCanvasPixels(ws.frame.Canvas()), 0);
    ws.frame.OnCloseImage(); // nothing left: no change, no failure
    QCOMPARE(ws.frame.ImageCount(), 0);
}

// Close all empties the list, the selector and the canvas; the files stay on disk.
void FrameTest::closeAll() {
    GuiWorkspace ws;
    OpenFive(ws);
    ws.frame.OnCloseAll();
    QCOMPARE(ws.frame.ImageCount(), 0);
    QCOMPARE(ws.frame.ImageSelector().count(), 0);
    QCOMPARE(BlackCanvasPixels(ws.frame.Canvas()), 0);

    // New names start again at the front.
    ws.ui.fileAnswers.push_back(ws.Path("c.bmp"));
    // c.bmp was written by OpenFive and is still on disk, so the open succeeds and its name goes
    // to index 0.
    ws.frame.OnOpenSecretImage();
    QCOMPARE(ws.frame.ImageCount(), 1);
    QCOMPARE(ws.frame.ImageName(0), ws.Path("c.bmp"));
}

// ".bmp" is added unless the typed name already ends in lower-case ".bmp".
void FrameTest::saveCurrentAs_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "foo"
                                  << "foo.bmp";
    // The check is case-sensitive, so "foo.BMP" is written as "foo.BMP.bmp".
    QTest::newRow("upper-case BMP is not bmp") << "foo.BMP"
                                               << "foo.BMP.bmp";
    QTest::newRow("bmp") << "foo.bmp"
                         << "foo.bmp";
}

// Saving the selected entry copies its file byte for byte under the new name, and the entry then
// points at the new file.
void FrameTest::saveCurrentAs() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    GuiWorkspace ws;
    const QStringList paths = OpenFive(ws);
    // Selects and activates b.bmp so that it is the current image to be saved.
    ws.frame.ImageSelector().setCurrentIndex(1);
    emit ws.frame.ImageSelector().activated(1);
    QVERIFY(QDir().mkpath(ws.Path("out")));
    ws.ui.fileAnswers.push_back(ws.Path("out/" + typed));
    ws.frame.OnSaveCurrentAs();

    const FileRequest& request = ws.ui.fileDialogs.back();
    QCOMPARE(request.kind, FileRequest::Kind::Save);
    QCOMPARE(request.title, QString("Save Image As..."));
    QCOMPARE(request.filter, QString("Bitmap Files(*.bmp);;All Files(*.*)"));
    QVERIFY(request.confirmOverwrite);

    // The file is looked for under the name after the ".bmp" rule, not as typed.
    const QString path = ws.Path("out/" + written);
    QVERIFY(QFile::exists(path));
    QCOMPARE(ReadFileBytes(QFile::encodeName(path).toStdString()),
             ReadFileBytes(QFile::encodeName(paths[1]).toStdString()));
    QCOMPARE(ws.frame.ImageCount(), 5);
    QCOMPARE(ws.frame.ImageName(1), path);
    // The selector shows the name as typed, e.g. "foo", even when the file written is foo.bmp.
    QCOMPARE(ws.frame.ImageSelector().itemText(1), typed);
    QCOMPARE(ws.frame.ImageSelector().currentIndex(), 1);
    // As after an open, the working folder follows the saved file.
    QCOMPARE(QDir::currentPath(), ws.Path("out"));
    QVERIFY(QFile::exists(paths[1])); // the old file stays
}

// With no image open, Save current as opens no dialog.
void FrameTest::saveCurrentAsWithEmptyListAsksNothing() {
    GuiWorkspace ws;
    ws.frame.OnSaveCurrentAs();
    QVERIFY(ws.ui.fileDialogs.empty());
}

// A cancelled save dialog writes no file, changes neither folder nor entry, and shows no message.
void FrameTest::saveCurrentAsCancelledChangesNothing() {
    GuiWorkspace ws;
    const QStringList paths = OpenFive(ws);
    const QString folder = QDir::currentPath();
    // A snapshot of the folder's files, hidden ones too, to show afterwards that nothing was
    // added.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    ws.ui.fileAnswers.push_back(std::nullopt);
    ws.frame.OnSaveCurrentAs();

    // Five open dialogs from OpenFive plus the one save dialog.
    QCOMPARE(ws.ui.fileDialogs.size(), std::size_t{6});
    QCOMPARE(ws.ui.fileDialogs.back().kind, FileRequest::Kind::Save);
    QCOMPARE(QDir::currentPath(), folder);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), files);
    QCOMPARE(ws.frame.ImageName(4), paths[4]);
    // The last file opened, e.bmp, is still the current image.
    QCOMPARE(ws.frame.CurrentImagePath(), QFile::encodeName(paths[4]).toStdString());
    QVERIFY(ws.ui.messages.empty());
}

// A save into a folder that does not exist fails; the user sees the image's own fault text, and
// the entry keeps its old file.
void FrameTest::saveCurrentAsThatCannotWriteKeepsTheEntry() {
    GuiWorkspace ws;
    const QStringList paths = OpenFive(ws);
    const QString target = ws.Path("missing-folder/foo.bmp");
    // What the image answers for this write.
    const Outcome refused = ReadBitmap(paths[4]).Write(QFile::encodeName(target).toStdString());
    QVERIFY(!refused);
    const std::string expected = refused.fault().Text();
    ws.ui.fileAnswers.push_back(target);
    ws.frame.OnSaveCurrentAs();

    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QCOMPARE(ws.ui.messages[0].text.toStdString(), expected);
    QCOMPARE(ws.ui.messages[0].caption, QString("lumisplit"));
    QCOMPARE(ws.frame.ImageName(4), paths[4]);
    QCOMPARE(ws.frame.ImageSelector().itemText(4), QString("e.bmp"));
    QCOMPARE(ws.frame.CurrentImagePath(), QFile::encodeName(paths[4]).toStdString());
}

// The structure, the method and the picture are chosen in the scheme bar,
// which has no menu: Tab from the picture must reach its selectors.
void FrameTest::tabReachesEverySelector() {
    // Tab focus is only checked once the window is shown and large enough for the whole bar.
    GuiWorkspace ws;
    ws.frame.resize(1000, 700); // the bar whole, as on a 1280 x 1024 screen
    ws.frame.show();
    QStringList reached;
    // Walks the focus chain once around from the frame back to itself, keeping the object names of
    // visible, enabled widgets that accept Tab focus.
    for (QWidget* w = ws.frame.nextInFocusChain(); w != &ws.frame; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isVisible() && w->isEnabled())
            reached << w->objectName();
    // On failure the message lists every name reached.
    for (const char* id : {"3010", "3011", "3012"})
        QVERIFY2(reached.contains(id), qPrintable(reached.join(' ')));
}

// The status bar's lasting part names the scheme in force with its n and k;
// beside it, with a picture shown, the size of the shares Encrypt would make.
void FrameTest::schemeStatusFollowsEveryChange() {
    // Runs a list of changes in order, each building on the one before, and after each compares
    // the status label and the status bar's current message with the expected pair.
    GuiWorkspace ws;
    CSchemeBar& bar = ws.frame.SchemeBar();
    // The lasting part is a QLabel named schemeStatus in the status bar; the size appears as the
    // bar's current message.
    const auto* status = ws.frame.statusBar()->findChild<QLabel*>("schemeStatus");
    QVERIFY(status != nullptr);
    // Sets the entry and emits activated, as a user's choice would.
    const auto choose = [](QComboBox& selector, int entry) {
        selector.setCurrentIndex(entry);
        emit selector.activated(entry);
    };
    const QString preserveSize = "Scheme: (4,4)-threshold, extended VCS: preserve size";
    // One change to make, with the scheme text and the share-size text expected afterwards.
    struct Step {
        const char* what;
        std::function<void()> act;
        QString scheme;
        QString size; // empty: none said
    };
    // Sizes from a 480 x 640 picture: square expansion under (2,3) gives 5760 x 7680, twelve times
    // each side; under (4,4) it gives 3840 x 5120, eight times; preserving size keeps 480 x 640.
    const Step steps[] = {
        {"as created", [] {}, "Scheme: (2,2)-threshold, random basis column", ""},
        {"the front dialog's (2,3)", [&] { ws.frame.SetThresholdScheme(3, 2); },
         "Scheme: (2,3)-threshold, random basis column", ""},
        {"a 480 x 640 picture, kept in size",
         [&] {
             ws.ui.fileAnswers.push_back(
                 WriteBitmap(ws.Path("secret.bmp"), 480, 640, [](int r, int) { return r < 9; }));
             ws.frame.OnOpenSecretImage();
         },
         "Scheme: (2,3)-threshold, random basis column",
         "Shares of this picture: 480 x 640 pixels each"},
        {"square expansion", [&] { choose(bar.MethodSelector(), kSquareSubpixelExpansion); },
         "Scheme: (2,3)-threshold, square subpixel expansion",
         "Shares of this picture: 5760 x 7680 pixels each"},
        {"optimal contrast", [&] { ws.frame.OptimalContrastAction().setChecked(true); },
         "Scheme: (2,3)-threshold, square subpixel expansion, optimal contrast",
         "Shares' size known once the optimal matrices are built"},
        {"classic again, (n,n) with n = 4",
         [&] {
             ws.frame.OptimalContrastAction().setChecked(false);
             ws.ui.dialogScripts.push_back(FillAndOk({{"3021", "4"}}));
             choose(bar.SchemeSelector(), kSchemeNN);
         },
         "Scheme: (4,4)-threshold, square subpixel expansion",
         "Shares of this picture: 3840 x 5120 pixels each"},
        {"extended, preserving size", [&] { choose(bar.MethodSelector(), kExtendedPreserveSize); },
         preserveSize, "Shares of this picture: 480 x 640 pixels each"},
        {"no picture", [&] { ws.frame.OnCloseAll(); }, preserveSize, ""},
        {"a general structure on 3 shares",
         [&] {
             ws.ui.dialogScripts.push_back(FillAndOk({{"3021", "3"}}));
             ws.ui.dialogScripts.push_back(PressOk);
             choose(bar.SchemeSelector(), kSchemeGeneral);
         },
         "Scheme: general access structure, 3 shares, extended VCS: preserve size", ""},
    };
    // Steps are not independent: each one's expectation depends on the state the earlier steps
    // left.
    for (const Step& step : steps) {
        step.act();
        // Both parts are joined with " | " so one comparison covers both, and an empty size still
        // leaves the separator.
        const QString shown = status->text() + " | " + ws.frame.statusBar()->currentMessage();
        QVERIFY2(shown == step.scheme + " | " + step.size, qPrintable(step.what + (": " + shown)));
    }
    // The selector shows the scheme in force: after the front dialog's (2,3) as well.
    ws.frame.SetThresholdScheme(3, 2);
    // SetThresholdScheme is called with 3 and then 2 and shown as (2,3); it also moves the
    // selector to the (k,n) entry.
    QCOMPARE(bar.SchemeSelector().currentText(), QString("(k,n)-threshold VCS"));
    QCOMPARE(status->text(), QString("Scheme: (2,3)-threshold, extended VCS: preserve size"));
}

// The help dialog renders the README found beside the program, with every picture it names
// resolved, fits the screen, and closes by its Close button.
void FrameTest::helpShowsTheReadmeWithItsPictures() {
    GuiWorkspace ws;
    // The tests run from the build tree's bin/, which holds a README as an install does.
    const std::optional<QString> readme = FindReadme(QCoreApplication::applicationDirPath());
    QVERIFY(readme.has_value());
    QCOMPARE(*readme, ReadmeCandidates(QCoreApplication::applicationDirPath()).front());
    QString text;
    QStringList unresolved;
    int pictures = 0;
    bool fits = false;
    bool closes = false;
    // The script runs when the help dialog opens, and reads everything while the dialog is still
    // up.
    ws.ui.dialogScripts.push_back([&](QDialog& dialog) {
        auto* browser = dialog.findChild<QTextBrowser*>("helpText");
        text = browser->toPlainText();
        // Walks every fragment of every block; each image-format fragment is a picture, and one
        // whose name the browser cannot load is noted as unresolved.
        for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFormat format = it.fragment().charFormat();
                if (!format.isImageFormat())
                    continue;
                ++pictures;
                const QString name = format.toImageFormat().name();
                if (browser->loadResource(QTextDocument::ImageResource, QUrl(name)).isNull())
                    unresolved << name;
            }
        // The dialog must lie inside the available area of its screen.
        fits = dialog.screen()->availableGeometry().contains(dialog.geometry());
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        // A real click on Close, then the dialog must be hidden.
        QTest::mouseClick(buttons->button(QDialogButtonBox::Close), Qt::LeftButton);
        closes = !dialog.isVisible();
    });
    ws.frame.OnHelp();

    QCOMPARE(ws.ui.dialogTitles, QStringList{"Lumisplit Help"});
    QVERIFY(ws.ui.messages.empty());
    // Rendered: headings and pictures, not their Markdown.
    QVERIFY(text.startsWith("Lumisplit\n"));
    QVERIFY(text.contains("Quick start"));
    QVERIFY(!text.contains("## ") && !text.contains("!["));
    // The README is expected to hold at least six pictures.
    QVERIFY(pictures >= 6);
    QCOMPARE(unresolved, QStringList{});
    QVERIFY(fits);
    QVERIFY(closes);
}

// About shows one message that includes "Version " followed by kVersion, under the same
// "lumisplit" caption the save error uses.
void FrameTest::aboutUsesTheApplicationCaption() {
    GuiWorkspace ws;
    ws.frame.OnAbout();
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QVERIFY(ws.ui.messages[0].text.contains(QString("Version ") + kVersion));
    QCOMPARE(ws.ui.messages[0].caption, QString("lumisplit"));
}

// Where Help looks for the README, from a fake program folder prefix/bin.
void FrameTest::helpFindsTheReadmeFromTheProgramFolder_data() {
    QTest::addColumn<QString>("readmeAt"); // relative to the prefix; empty: none written
    QTest::addColumn<bool>("installed");   // else the source tree's is the one found
    QTest::newRow("installed beside bin/") << "share/doc/lumisplit/README.md" << true;
    QTest::newRow("none installed") << "" << false;
    // The trailing '/' means a folder is created at the README's path instead of a file.
    QTest::newRow("a folder by that name") << "share/doc/lumisplit/README.md/" << false;
}

// The candidates are the installed path under the prefix, then the source tree's README;
// FindReadme takes the first that is a file.
void FrameTest::helpFindsTheReadmeFromTheProgramFolder() {
    QFETCH(QString, readmeAt);
    QFETCH(bool, installed);
    GuiWorkspace ws;
    const QDir prefix(ws.Folder());
    QVERIFY(prefix.mkpath("bin"));
    // A path ending in '/' becomes a folder; any other non-empty path becomes an empty file, with
    // its parent folders made first.
    if (readmeAt.endsWith('/')) {
        QVERIFY(prefix.mkpath(readmeAt));
    } else if (!readmeAt.isEmpty()) {
        QVERIFY(prefix.mkpath(QFileInfo(readmeAt).path()));
        QFile file(prefix.filePath(readmeAt));
        // Opening for writing creates the empty file; its content does not matter here.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString expected = prefix.filePath("share/doc/lumisplit/README.md");
    const QString programFolder = prefix.filePath("bin");
    const QStringList candidates = ReadmeCandidates(programFolder);
    QCOMPARE(candidates.size(), 2);
    QCOMPARE(candidates.front(), expected);
    // The last candidate is expected to exist in every run, so FindReadme has a file to fall back
    // to.
    QVERIFY(QFileInfo(candidates.back()).isFile()); // the source tree's

    // With no installed file, or only a folder by that name, the source tree's README is found
    // instead.
    QCOMPARE(FindReadme(programFolder).value_or(QString()),
             installed ? expected : candidates.back());
    const QString missing = MissingReadmeText(programFolder);
    for (const QString& candidate : candidates)
        QVERIFY(missing.contains(candidate)); // a missing README says where it was looked for
}

// Exit must end the outer application loop with code 0 even while an inner event loop is running.
void FrameTest::exitEndsEveryEventLoop() {
    GuiWorkspace ws;
    ws.frame.show();
    bool innerLoopEnded = false;
    // The inner loop stands for the front dialog's, running when Exit is chosen.
    QTimer::singleShot(0, [&] {
        // The nested loop runs inside the outer one; OnExit is queued to run from within it.
        QEventLoop inner;
        QTimer::singleShot(0, &ws.frame, &CShareFrame::OnExit);
        inner.exec();
        // Only reached if OnExit also ended the inner loop.
        innerLoopEnded = true;
    });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); }); // a hang fails, not blocks
    // A return of 99 would mean the timeout fired, that is, Exit left a loop running.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(innerLoopEnded);
}

// Builds the test program's main, which creates the application object that the windows and event
// loops here need.
QTEST_MAIN(FrameTest)
#include "FrameTest.moc"
