// The front dialog over a real main window, driven headless through the
// scripted seam: start-up and its end, Encriptar with good and refused n and k,
// the Enter key, drawing and scrolling pictures, Desencriptar and its ends,
// who owns what its commands show and in which language, and the way to the
// main window.

#include "shell/FrontDialog.h"

#include "ScriptedInteraction.h"
#include "princip/ShareApp.h"
#include "princip/ShareFrame.h"
#include "shares/Stack.h"
#include "shell/QtInteraction.h"
#include "shell/SchemeBar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using lumisplit::CFrontDialog;
using lumisplit::CInteraction;
using lumisplit::CRunningWork;
using lumisplit::CShareApp;
using lumisplit::CShareFrame;
using lumisplit::FileRequest;
using lumisplit::Language;
using lumisplit::test::ScriptedInteraction;

namespace {

// The exact refusal text for an n or k out of range; one test expects it as the only message, and
// another checks that a missing secret gives a different message.
const QString kRefusal = QStringLiteral("n debe ser un número entero de 2 a 9, y k de 2 a n.");

// The scripted seam, noting the window that owns each thing shown (a
// dialog's owner is its parent) and letting a test look on at each offer.
class OwnerRecorder final : public CInteraction {
public:
    // Keeps a reference to the seam, not a copy, so the seam must outlive the recorder; each test
    // makes the recorder as a local while m_seam lives until cleanup.
    explicit OwnerRecorder(ScriptedInteraction& seam) : m_seam(seam) {}

    // Each override that has an owner records it before forwarding, so owners lists windows in the
    // order the command asked for them.
    void ShowMessage(QWidget* owner, const QString& text, const QString& caption = {}) override {
        owners.push_back(owner);
        m_seam.ShowMessage(owner, text, caption);
    }
    std::optional<QString> AskFile(QWidget* owner, const FileRequest& request) override {
        owners.push_back(owner);
        return m_seam.AskFile(owner, request);
    }
    // A dialog has no separate owner argument, so its parent widget is recorded; the front dialog
    // itself has no parent, which is why tests erase the first entry.
    bool RunDialog(QDialog& dialog) override {
        owners.push_back(dialog.parentWidget());
        return m_seam.RunDialog(dialog);
    }
    // Starting a program has no owner, so nothing is recorded here and owners holds only windows.
    bool StartDetached(const QString& program, const QStringList& arguments) override {
        return m_seam.StartDetached(program, arguments);
    }
    bool AskGoOn(QWidget* owner, const QString& text, const QString& caption,
                 Language language) override {
        owners.push_back(owner);
        return m_seam.AskGoOn(owner, text, caption, language);
    }
    bool AskYesNo(QWidget* owner, const QString& text, const QString& caption,
                  Language language) override {
        owners.push_back(owner);
        // The hook runs before the scripted answer is taken, so a test can see what the dialog
        // shows at the moment of the offer.
        if (onOffer)
            onOffer();
        return m_seam.AskYesNo(owner, text, caption, language);
    }
    void WaitForWork(QWidget* owner, CRunningWork& work) override {
        owners.push_back(owner);
        m_seam.WaitForWork(owner, work);
    }

    std::vector<QWidget*> owners; // the front dialog itself is run with no owner
    // Empty by default; tests that need to look on set it inside the front dialog's steps, where
    // the dialog is in scope.
    std::function<void()> onOffer;

private:
    ScriptedInteraction& m_seam;
};

// Controls are found by an object name equal to the decimal id, so an id with no such child yields
// null.
template <class T> T* Control(QWidget& dialog, int id) {
    return dialog.findChild<T*>(QString::number(id));
}

void Click(QWidget& dialog, int id) {
    // Clicks through QTest, so the press goes through the button's real signal path rather than
    // calling a slot directly.
    QTest::mouseClick(Control<QPushButton>(dialog, id), Qt::LeftButton);
}

QList<CShareFrame*> MainWindows() {
    // Gathers every top-level CShareFrame, using qobject_cast to skip other windows, so a test can
    // count main windows that exist, whether shown or hidden.
    QList<CShareFrame*> frames;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<CShareFrame*>(widget))
            frames.push_back(frame);
    return frames;
}

// A 1-bit picture, black where black(x, y) holds, with black at index 0 as our BMP files have it.
QImage MonoPicture(QSize size, const std::function<bool(int, int)>& black) {
    // Format_Mono stores colour-table indexes, so the loop below writes index 0 for black and 1
    // for white rather than RGB values.
    QImage picture(size, QImage::Format_Mono);
    picture.setColor(0, qRgb(0, 0, 0));
    picture.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, black(x, y) ? 0 : 1);
    return picture;
}

void EncryptRow(const char* name, const char* n, const char* k, int shares, int threshold) {
    // Values follow the column order of encriptarTakesTheTypedScheme_data: n, k, shares,
    // threshold.
    QTest::newRow(name) << QString(n) << QString(k) << shares << threshold;
}

QImage Grab(QWidget& widget) {
    // Converted to RGB32 so the grab and every picture compared with it in ShowsPicture share one
    // format before the pixels are compared.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QScrollArea& PictureArea(QWidget& dialog) {
    // Dereferences without a check; every dialog under test must have a scroll area named
    // pictureArea.
    return *dialog.findChild<QScrollArea*>("pictureArea");
}

// Where the box "Imagen" shows pictures, in the dialog's pixels.
QRect PictureView(QWidget& dialog) {
    const QWidget* viewport = PictureArea(dialog).viewport();
    // The viewport is the visible part of the scroll area; its origin is mapped into dialog
    // coordinates so it can index a grab of the whole dialog.
    return {viewport->mapTo(&dialog, QPoint(0, 0)), viewport->size()};
}

// True when the painted dialog shows, in its picture view, the part of the
// picture scrolled to, pixel for pixel.
bool ShowsPicture(QWidget& dialog, const QImage& painted, const QImage& picture) {
    const QRect view = PictureView(dialog);
    const QScrollArea& area = PictureArea(dialog);
    // The scroll bar values are the picture coordinates at the view's top-left corner.
    const QPoint scrolled(area.horizontalScrollBar()->value(), area.verticalScrollBar()->value());
    // Crops the picture from the scroll offset to the view size, clipped to the picture. For
    // example, a 5×3 picture at offset (0,0) under a larger view gives a 5×3 crop. For a wide
    // picture scrolled to its maximum, the crop ends at its last column.
    const QImage expected = picture.convertToFormat(QImage::Format_RGB32)
                                .copy(QRect(scrolled, view.size()).intersected(picture.rect()));
    // A null picture (an unreadable file) or a crop with no overlap gives a null image, so this
    // returns false rather than matching an empty area; the picture is expected to be drawn from
    // the view's top-left.
    return !expected.isNull() && painted.copy(QRect(view.topLeft(), expected.size())) == expected;
}

// The text the box "Imagen" shows in place of a picture; empty with a picture.
QString ShownText(QWidget& dialog) {
    // The dialog exposes its substitute text through the accessible name of the child named
    // picture; this dereferences that child without a check.
    return dialog.findChild<QWidget*>("picture")->accessibleName();
}

} // namespace

// Each test runs in a fresh temporary folder that is made the current folder, so relative names
// such as capa1.bmp, resultado.bmp and small.bmp all land there.
class FrontDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Order matters: the folder must exist before it becomes current, and the old folder is
        // saved first so cleanup can return to it.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_previousFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        m_secret = m_dir->filePath("secreto.bmp");
        // LUMISPLIT_SAMPLES_DIR is pasted as a string literal next to the file name, so it must be
        // defined as a quoted path at build time.
        QVERIFY(QFile::copy(LUMISPLIT_SAMPLES_DIR "/secreto.bmp", m_secret));
        // Small enough that nine shares are made in a moment.
        m_smallSecret = m_dir->filePath("ok-small.bmp");
        QVERIFY(QFile::copy(LUMISPLIT_SAMPLES_DIR "/ok-small.bmp", m_smallSecret));
        // A new seam per test, so queued answers, scripts and recorded messages never carry over
        // between tests.
        m_seam = std::make_unique<ScriptedInteraction>();
    }

    void cleanup() {
        m_seam.reset();
        // The current folder is restored before the temporary folder is deleted, so the program is
        // not still inside the folder being removed.
        QDir::setCurrent(m_previousFolder);
        m_dir.reset();
    }

    void startUpShowsTheDialogAndEndsWithIt_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("SALIR") << false;
        QTest::newRow("Escape") << true;
    }

    // The script runs while InitInstance has the front dialog open. It only records what it sees,
    // and the checks run after InitInstance returns. A QVERIFY inside the lambda would leave only
    // the lambda.
    void startUpShowsTheDialogAndEndsWithIt() {
        QFETCH(bool, byEscape);
        struct Seen {
            QString title, n, k, focus;
            QStringList tabOrder;
            // Defaults are the opposite of what is expected, so if the script never runs, the
            // checks below fail instead of passing by default.
            bool closeBox = true, anyDefault = true, mainWindowHidden = false, centred = false;
            int mainWindows = 0;
        } seen;
        m_seam->dialogScripts.push_back([&](QDialog& dialog) {
            seen.title = dialog.windowTitle();
            seen.n = Control<QLineEdit>(dialog, CFrontDialog::kEditN)->text();
            seen.k = Control<QLineEdit>(dialog, CFrontDialog::kEditK)->text();
            seen.focus = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
            // Either a close button or a system menu counts as a close box, since either lets the
            // user close the window outside SALIR and Escape.
            seen.closeBox = dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint) ||
                            dialog.windowFlags().testFlag(Qt::WindowSystemMenuHint);
            seen.anyDefault = false;
            // Any default or auto-default button would turn Enter into a click, which the Enter
            // test below relies on not happening.
            for (auto* button : dialog.findChildren<QPushButton*>())
                seen.anyDefault = seen.anyDefault || button->isDefault() || button->autoDefault();
            // The controls that take the tab key, in turn from the focused one.
            QWidget* const first = dialog.focusWidget();
            // Capped at 20 steps, so a chain that never comes back to the first control still
            // ends. The inner loop skips widgets that take no focus and the dialog itself.
            for (QWidget* widget = first; widget != nullptr && seen.tabOrder.size() < 20;) {
                seen.tabOrder.push_back(widget->objectName());
                do
                    widget = widget->nextInFocusChain();
                while (widget->focusPolicy() == Qt::NoFocus || widget == &dialog);
                if (widget == first)
                    break;
            }
            const QPoint offCentre =
                dialog.frameGeometry().center() - dialog.screen()->availableGeometry().center();
            seen.centred = offCentre.manhattanLength() <= 2;
            // The main window already exists while the front dialog is up, but it is not shown
            // yet.
            seen.mainWindows = static_cast<int>(MainWindows().size());
            seen.mainWindowHidden = seen.mainWindows == 1 && !MainWindows().front()->isVisible();
            if (byEscape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                Click(dialog, CFrontDialog::kSalirId);
            // Either way of closing must hide the dialog at once, before InitInstance goes on.
            QVERIFY(!dialog.isVisible());
        });

        // InitInstance returns only after the front dialog closes; its result 0 and the absence of
        // any main window afterwards show that closing the front dialog ends the program.
        QCOMPARE(CShareApp::InitInstance(*m_seam), 0);

        QCOMPARE(seen.title, QStringLiteral("Criptografía Visual"));
        QCOMPARE(seen.n, QStringLiteral("2"));
        QCOMPARE(seen.k, QStringLiteral("2"));
        QCOMPARE(seen.focus, QStringLiteral("2"));
        QCOMPARE(seen.tabOrder,
                 QStringList({"2", "1006", "1007", "1008", "1009", "1010", "Avanzado"}));
        QVERIFY(!seen.closeBox);
        QVERIFY(!seen.anyDefault);
        QCOMPARE(seen.mainWindows, 1);
        QVERIFY(seen.mainWindowHidden);
        QVERIFY(seen.centred);
        QVERIFY2(MainWindows().isEmpty(), "the main window goes with the program");
        QVERIFY(m_seam->messages.empty());
    }

    void encriptarTakesTheTypedScheme_data() {
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("k");
        // The threshold is only checked for accepted rows; refused rows carry 0 for both.
        QTest::addColumn<int>("shares"); // 0: refused
        QTest::addColumn<int>("threshold");

        EncryptRow("3 of 2", "3", "2", 3, 2);
        EncryptRow("3 of 3", "3", "3", 3, 3);
        EncryptRow("9 of 2", "9", "2", 9, 2);
        // Leading blanks are accepted, so "  4" and " 3" make four shares with threshold 3.
        EncryptRow("leading blanks", "  4", " 3", 4, 3);
        EncryptRow("n 0", "0", "2", 0, 0);
        EncryptRow("n 1", "1", "1", 0, 0);
        EncryptRow("n 10", "10", "2", 0, 0);
        EncryptRow("n negative", "-3", "2", 0, 0);
        EncryptRow("n text", "tres", "2", 0, 0);
        EncryptRow("n empty", "", "2", 0, 0);
        EncryptRow("n trailing text", "3a", "2", 0, 0);
        // A value too large for a 32-bit int must be refused, not taken as some small n.
        EncryptRow("n past int", "4294967299", "2", 0, 0);
        EncryptRow("k 0", "3", "0", 0, 0);
        EncryptRow("k 1", "3", "1", 0, 0);
        EncryptRow("k above n", "3", "4", 0, 0);
        EncryptRow("k negative", "3", "-2", 0, 0);
        EncryptRow("k text", "3", "x", 0, 0);
    }

    void encriptarTakesTheTypedScheme() {
        QFETCH(QString, n);
        QFETCH(QString, k);
        QFETCH(int, shares);
        QFETCH(int, threshold);
        CShareFrame frame(*m_seam);
        // The one queued file answer serves the Abrir click, so every row encrypts the same small
        // secret.
        m_seam->fileAnswers.push_back(m_smallSecret);
        RunFront(frame, [&](CFrontDialog& dialog) {
            Click(dialog, CFrontDialog::kAbrirId);
            Control<QLineEdit>(dialog, CFrontDialog::kEditN)->setText(n);
            Control<QLineEdit>(dialog, CFrontDialog::kEditK)->setText(k);
            Click(dialog, CFrontDialog::kEncriptarId);
        });

        const auto& bar = frame.SchemeBar();
        // Exactly one message in both cases: either the refusal or the completion notice. An offer
        // to open the lab goes to offers, not messages.
        QCOMPARE(m_seam->messages.size(), std::size_t{1});
        if (shares == 0) {
            QCOMPARE(m_seam->messages.front().text, kRefusal);
            QCOMPARE(m_seam->messages.front().caption, QStringLiteral("lumisplit"));
            QVERIFY(!QFile::exists("capa1.bmp"));
            // A refused scheme leaves the scheme bar at its starting values: scheme 0, n 2, k 2.
            QCOMPARE(bar.m_nScheme, 0);
            QCOMPARE(bar.m_nParticipants, 2);
            QCOMPARE(bar.m_nThreshold, 2);
            return;
        }
        QCOMPARE(m_seam->messages.front().caption, QStringLiteral("Encriptación Realizada"));
        // For example, row "9 of 2" must leave capa1.bmp through capa9.bmp and no capa10.bmp.
        for (int i = 1; i <= shares; ++i)
            QVERIFY2(QFile::exists(QStringLiteral("capa%1.bmp").arg(i)),
                     qPrintable(QString::number(i)));
        QVERIFY(!QFile::exists(QStringLiteral("capa%1.bmp").arg(shares + 1)));
        // An accepted scheme is written to the bar as scheme 3, method 0 and the typed n and k,
        // and the selector in the main window moves to entry 3 as well.
        QCOMPARE(bar.m_nScheme, 3);
        QCOMPARE(bar.m_nParticipants, shares);
        QCOMPARE(bar.m_nThreshold, threshold);
        QCOMPARE(bar.m_nMethod, 0);
        QCOMPARE(bar.SchemeSelector().currentIndex(), 3); // the main window shows what was set
    }

    void encriptarWithoutImageLeavesTheRefusalToEncrypt() {
        CShareFrame frame(*m_seam);
        // No Abrir first, so no secret is open; the default n 2 and k 2 are valid, so the message
        // must be about the missing secret.
        RunFront(frame, [](CFrontDialog& dialog) { Click(dialog, CFrontDialog::kEncriptarId); });
        QCOMPARE(m_seam->messages.size(), std::size_t{1});
        QVERIFY(m_seam->messages.front().text != kRefusal);
        // The scheme is set to 3 even though no shares can be made, unlike the refused rows, which
        // leave it at 0.
        QCOMPARE(frame.SchemeBar().m_nScheme, 3);
    }

    void enterPressesOnlyAFocusedButton_data() {
        QTest::addColumn<int>("focused");
        QTest::addColumn<std::size_t>("fileDialogs");
        QTest::newRow("edit n") << CFrontDialog::kEditN << std::size_t{0};
        QTest::newRow("edit k") << CFrontDialog::kEditK << std::size_t{0};
        QTest::newRow("Abrir") << CFrontDialog::kAbrirId << std::size_t{1};
    }

    void enterPressesOnlyAFocusedButton() {
        QFETCH(int, focused);
        QFETCH(std::size_t, fileDialogs);
        CShareFrame frame(*m_seam);
        bool stillOpen = false;
        RunFront(frame, [&](CFrontDialog& dialog) {
            QWidget* control = Control<QWidget>(dialog, focused);
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Return);
            // Both the main Return key and the keypad Enter are pressed, so a focused Abrir opens
            // two file dialogs, hence twice the row's count.
            QTest::keyClick(control, Qt::Key_Enter, Qt::KeypadModifier);
            stillOpen = dialog.isVisible();
        });
        QVERIFY(stillOpen);
        // Edits give no file dialog and no message, so Enter in an edit neither opens nor
        // encrypts.
        QCOMPARE(m_seam->fileDialogs.size(), 2 * fileDialogs);
        QVERIFY(m_seam->messages.empty());
        QVERIFY(!QFile::exists("capa1.bmp"));
    }

    void drawnPicturesStayAndReplaceEachOther() {
        const QImage small = MonoPicture({5, 3}, [](int, int) { return true; });
        QVERIFY(small.save("small.bmp", "BMP"));
        const QImage secret(m_secret);
        CShareFrame frame(*m_seam);
        m_seam->fileAnswers.push_back(m_secret);
        // The second answer cancels the second Abrir, so it must leave the first secret in place.
        m_seam->fileAnswers.push_back(std::nullopt);
        bool blank = true, opened = false, repainted = false, reopened = false, replaced = false;
        bool staleLeft = true, unreadableDrawn = true;
        QString unreadableText;
        RunFront(frame, [&](CFrontDialog& dialog) {
            const QImage empty = Grab(dialog);
            // Before any Abrir the view must not already match the secret; otherwise opened below
            // would prove nothing.
            blank = ShowsPicture(dialog, empty, secret);
            Click(dialog, CFrontDialog::kAbrirId);
            opened = ShowsPicture(dialog, Grab(dialog), secret);
            // A second grab repaints from scratch, so the picture must come from state the dialog
            // keeps, not from a single paint.
            repainted = ShowsPicture(dialog, Grab(dialog), secret); // as after being uncovered
            Click(dialog, CFrontDialog::kAbrirId); // cancelled: the last secret again
            reopened = ShowsPicture(dialog, Grab(dialog), secret);
            dialog.DrawImageFile("small.bmp");
            const QImage painted = Grab(dialog);
            replaced = ShowsPicture(dialog, painted, small);
            // Nothing of the larger picture is left around the smaller one.
            const QRect view = PictureView(dialog);
            const QRect smallShown(view.topLeft(), small.size());
            staleLeft = false;
            // Every view pixel outside the small picture's rectangle must equal the grab taken
            // before anything was drawn.
            for (int y = view.top(); y <= view.bottom(); ++y)
                for (int x = view.left(); x <= view.right(); ++x)
                    if (!smallShown.contains(x, y) && painted.pixel(x, y) != empty.pixel(x, y))
                        staleLeft = true;
            // A file that cannot be read leaves no stale picture behind.
            dialog.DrawImageFile("missing.bmp");
            // After a failed read the small picture must be gone, with the text naming the file
            // shown instead.
            unreadableDrawn = ShowsPicture(dialog, Grab(dialog), small);
            unreadableText = ShownText(dialog);
        });
        QVERIFY(!blank);
        QVERIFY(opened);
        QVERIFY(repainted);
        QVERIFY(reopened);
        QVERIFY(replaced);
        QVERIFY(!staleLeft);
        QVERIFY(!unreadableDrawn);
        QCOMPARE(unreadableText, QStringLiteral("No se puede leer\nmissing.bmp"));
        QVERIFY(m_seam->messages.empty());
    }

    // Inside the box "Imagen", below its title and within its frame, one
    // picture pixel per screen pixel; a larger picture scrolls there to its
    // last row and column, and the dialog keeps its size.
    void picturesShowInsideTheBoxAndScroll_data() {
        QTest::addColumn<QSize>("size");
        // The small picture fits without scrolling; the wide and tall ones exercise the horizontal
        // and vertical scroll ranges.
        QTest::newRow("small") << QSize(5, 3);
        QTest::newRow("wide") << QSize(600, 200);
        QTest::newRow("tall") << QSize(480, 640);
    }

    void picturesShowInsideTheBoxAndScroll() {
        QFETCH(QSize, size);
        // No row or column like its neighbours: a picture shifted by one shows.
        const QImage picture =
            MonoPicture(size, [](int x, int y) { return (x * 7 + y * 3) % 11 < 4; });
        QVERIFY(picture.save("picture.bmp", "BMP"));
        CShareFrame frame(*m_seam);
        RunFront(frame, [&](CFrontDialog& dialog) {
            const QSize before = dialog.size();
            dialog.DrawImageFile("picture.bmp");
            QImage painted = Grab(dialog);
            // Drawing any size must not resize the dialog; large pictures scroll instead.
            QCOMPARE(dialog.size(), before);
            QGroupBox* box = nullptr;
            // The box is found by its title; the last match wins, and the QVERIFY catches a dialog
            // with none.
            for (auto* each : dialog.findChildren<QGroupBox*>())
                if (each->title() == QStringLiteral("Imagen"))
                    box = each;
            QVERIFY(box != nullptr);
            const QRect interior(box->mapTo(&dialog, box->contentsRect().topLeft()),
                                 box->contentsRect().size());
            const QRect view = PictureView(dialog);
            // contentsRect excludes the group box's frame and title, so the view must lie inside
            // that interior.
            QVERIFY2(interior.contains(view), "the picture covers the box's frame or title");
            QVERIFY(ShowsPicture(dialog, painted, picture));

            QScrollArea& area = PictureArea(dialog);
            // The scroll range is the picture size less the view size, and 0 when the picture
            // fits. With a view 400 wide, the 600-wide picture would give 200, and the 5×3 picture
            // always gives 0.
            QCOMPARE(area.horizontalScrollBar()->maximum(),
                     std::max(0, size.width() - view.width()));
            QCOMPARE(area.verticalScrollBar()->maximum(),
                     std::max(0, size.height() - view.height()));
            area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->maximum());
            area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
            // A fresh grab after scrolling, since ShowsPicture crops from the new scroll values
            // and expects the last row and column there.
            painted = Grab(dialog);
            QVERIFY2(ShowsPicture(dialog, painted, picture), "the far corner is not reached");
            QCOMPARE(dialog.size(), before);
        });
    }

    void encriptarSplitsTheShownSecretEveryTime() {
        CShareFrame frame(*m_seam);
        m_seam->fileAnswers.push_back(m_smallSecret);
        RunFront(frame, [&](CFrontDialog& dialog) {
            Click(dialog, CFrontDialog::kAbrirId);
            Click(dialog, CFrontDialog::kEncriptarId);
            // The main window now shows the first share; the dialog still the secret.
            Click(dialog, CFrontDialog::kEncriptarId);
        });
        // One completion message per Encriptar, so both clicks encrypted, even though the main
        // window changed what it shows between them.
        QCOMPARE(m_seam->messages.size(), std::size_t{2});

        // Shares 1 and 2 of the second run, stacked, show the secret: black
        // wherever it is black, and lighter over its white.
        lumisplit::CBmpImage secret;
        lumisplit::CBmpImage first;
        lumisplit::CBmpImage second;
        // CBmpImage reads from a std::string path, so the Qt path is converted with the
        // file-system encoding.
        QVERIFY(secret.Read(QFile::encodeName(m_smallSecret).toStdString()) &&
                first.Read("capa1.bmp") && second.Read("capa2.bmp"));
        // StackLayers takes the layers and their names together; an empty result means it could
        // not stack them.
        const auto stacked = lumisplit::StackLayers({&first, &second}, {"capa1.bmp", "capa2.bmp"});
        QVERIFY(stacked);
        int blackOverWhite = 0, white = 0;
        for (int r = 0; r < secret.Height(); ++r)
            for (int c = 0; c < secret.Width(); ++c) {
                // GetPixelBW is indexed by row then column and returns 'b' for black.
                const bool dark = stacked->GetPixelBW(r, c) == 'b';
                if (secret.GetPixelBW(r, c) == 'b') {
                    QVERIFY(dark);
                } else {
                    ++white;
                    blackOverWhite += dark ? 1 : 0;
                }
            }
        QVERIFY(white > 0);
        // Stacking must keep every black secret pixel black while leaving at least one white
        // secret pixel light, so the shares hold the secret rather than all black.
        QVERIFY(blackOverWhite < white);
    }

    // Every ending of Desencriptar: the result drawn before the lab is
    // offered; a cancel anywhere keeps the picture shown before (an older
    // resultado.bmp is not this combine's); a failure says so, naming the
    // file to blame. Viewers start only for a combine that was made.
    void desencriptarShowsItsEnd_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("shows"); // "result", "before" or the text shown
        // Rows name the ending to cause and what the picture view must show at the end.
        QTest::newRow("done") << "done"
                              << "result";
        QTest::newRow("count cancelled") << "count"
                                         << "before";
        QTest::newRow("pick of share 2 cancelled") << "pick"
                                                   << "before";
        QTest::newRow("progress cancelled") << "progress"
                                            << "before";
        QTest::newRow("share 2 unreadable") << "unreadable"
                                            << "No se pudo combinar:\ncapa2.bmp";
        QTest::newRow("share 2 narrower") << "narrower"
                                          << "No se pudo combinar:\ncapa2.bmp";
    }

    void desencriptarShowsItsEnd() {
        QFETCH(QString, ending);
        QFETCH(QString, shows);
        const QImage secret(m_secret);
        // An older result on disk that nothing of this combine may draw.
        QVERIFY(MonoPicture({30, 30}, [](int, int) { return true; }).save("resultado.bmp", "BMP"));
        QVERIFY(QFile::copy(m_secret, "capa1.bmp"));
        if (ending == "unreadable") {
            QFile notAPicture("capa2.bmp");
            // Four bytes that are not a picture; the write count is checked so the file surely
            // holds them.
            QVERIFY(notAPicture.open(QIODevice::WriteOnly) && notAPicture.write("PNG?") == 4);
        } else {
            // The narrower row is one column short of the secret, so the two shares do not match
            // in size.
            const QSize size = ending == "narrower" ? secret.size() - QSize(1, 0) : secret.size();
            // The negative: stacked on the secret everything is black.
            QVERIFY(MonoPicture(size, [&](int x, int y) {
                        return secret.pixel(x, y) != qRgb(0, 0, 0);
                    }).save("capa2.bmp", "BMP"));
        }
        // Answers in turn: the secret for Abrir, then share 1 and share 2 for the combine. The
        // pick row leaves out share 2 so that pick meets no answer.
        m_seam->fileAnswers = {m_secret, m_dir->filePath("capa1.bmp")};
        if (ending != "pick")
            m_seam->fileAnswers.push_back(m_dir->filePath("capa2.bmp"));
        // This script serves the count dialog: Escape cancels it; otherwise 2 goes into the field
        // named 2021 and OK is pressed.
        m_seam->dialogScripts.push_back(
            ending == "count" ? ScriptedInteraction::DialogScript(lumisplit::test::PressEscape)
                              : lumisplit::test::FillAndOk({{"2021", "2"}}));
        if (ending == "progress")
            m_seam->workScripts.push_back(lumisplit::test::CancelWork);
        OwnerRecorder recorder(*m_seam);
        CShareFrame frame(recorder);
        bool drawnAtOffer = false, showsResult = false, showsBefore = false;
        QString text;
        RunFront(frame, [&](CFrontDialog& dialog) {
            // Set inside the steps so the hook can grab the open dialog; it only runs if the lab
            // is offered.
            recorder.onOffer = [&] {
                drawnAtOffer = ShowsPicture(dialog, Grab(dialog), QImage("resultado.bmp"));
            };
            Click(dialog, CFrontDialog::kAbrirId);
            Click(dialog, CFrontDialog::kDesencriptarId);
            const QImage painted = Grab(dialog);
            // Both comparisons use the same grab, so at most one of them can match at the end.
            showsResult = ShowsPicture(dialog, painted, QImage("resultado.bmp"));
            showsBefore = ShowsPicture(dialog, painted, secret);
            text = ShownText(dialog);
        });

        // Only a finished combine starts viewers: two programs and one lab offer. Every other
        // ending starts nothing and offers nothing.
        const std::size_t viewers = ending == "done" ? 2 : 0;
        QCOMPARE(m_seam->starts.size(), viewers);
        QCOMPARE(m_seam->offers.size(), viewers / 2);
        QCOMPARE(drawnAtOffer, ending == "done");
        QCOMPARE(showsResult, shows == "result");
        QCOMPARE(showsBefore, shows == "before");
        // Substitute text appears only for the failing rows; a picture in view leaves it empty.
        QCOMPARE(text, shows == "result" || shows == "before" ? QString() : shows);
        if (ending == "done")
            QCOMPARE(QImage("resultado.bmp").convertToFormat(QImage::Format_Mono),
                     MonoPicture(secret.size(), [](int, int) { return true; }));
    }

    void countProposesTheTypedN_data() {
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("3") << "3"
                           << "3";
        QTest::newRow("9") << "9"
                           << "9";
        // An n that would be refused is not proposed; the count dialog starts from the workspace's
        // n, which is 2 here.
        QTest::newRow("1: the current n") << "1"
                                          << "2";
        QTest::newRow("10: the current n") << "10"
                                           << "2";
        QTest::newRow("text: the current n") << "tres"
                                             << "2";
    }

    void countProposesTheTypedN() {
        QFETCH(QString, n);
        QFETCH(QString, proposed);
        CShareFrame frame(*m_seam);
        QString seen;
        QWidget* owner = nullptr;
        // Queued before RunFront, which puts the front dialog's script first, so this one serves
        // the count dialog. It only looks and does not press OK.
        m_seam->dialogScripts.push_back([&](QDialog& count) {
            seen = count.findChild<QLineEdit*>("2021")->text();
            owner = count.parentWidget();
        });
        QWidget* front = nullptr;
        RunFront(frame, [&](CFrontDialog& dialog) {
            front = &dialog;
            Control<QLineEdit>(dialog, CFrontDialog::kEditN)->setText(n);
            Click(dialog, CFrontDialog::kDesencriptarId);
        });
        QCOMPARE(seen, proposed);
        QCOMPARE(owner, front);
        // Typing into the front dialog's n changes only what the count dialog proposes, not the
        // main window's n.
        QCOMPARE(frame.SchemeBar().m_nParticipants, 2); // the workspace's n stays
    }

    // Whoever asks owns what the command shows and hears its own language:
    // the front dialog Spanish (even once the main window has been shown,
    // which a dialog it owned would raise over the front dialog), the main
    // window English. Texts that were Spanish from the start stay so.
    void commandsShowOverWhoAskedInItsLanguage_data() {
        QTest::addColumn<bool>("fromFront");
        QTest::addColumn<bool>("mainShown");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("shown"); // "caption: first line", messages then offers
        const QStringList noSecretEn{"Cannot Encrypt: Please open a secret image file first."};
        const QStringList noSecretEs{"No se puede encriptar: Primero abra una imagen secreta."};
        const QString made = "Encriptación Realizada: Imagen ENCRIPTADA";
        // Each row lists messages first and offers after; encrypting gives a completion message
        // and then the lab offer, whose wording follows the language of whoever asked.
        const QStringList encryptEn{made, "Stacking lab: Open these shares in the stacking lab?"};
        const QStringList encryptEs{
            made, "Laboratorio de apilado: ¿Abrir estas capas en el laboratorio de apilado?"};
        // The text ends with a space after its first line and appears in the same form whether the
        // main window or the front dialog asked.
        const QStringList cancelled{"lumisplit: No se pueden combinar las imágenes. "};
        QTest::newRow("main: Encrypt without a secret")
            << false << false << "encrypt first" << noSecretEn;
        QTest::newRow("front: Encriptar without a secret")
            << true << false << "encrypt first" << noSecretEs;
        QTest::newRow("main: Open SI, Encrypt") << false << false << "encrypt" << encryptEn;
        QTest::newRow("front: Abrir, Encriptar") << true << false << "encrypt" << encryptEs;
        QTest::newRow("front, main window shown: Abrir, Encriptar")
            << true << true << "encrypt" << encryptEs;
        QTest::newRow("main: Combine cancelled") << false << false << "combine" << cancelled;
        QTest::newRow("front: Desencriptar cancelled") << true << false << "combine" << cancelled;
    }

    void commandsShowOverWhoAskedInItsLanguage() {
        QFETCH(bool, fromFront);
        QFETCH(bool, mainShown);
        QFETCH(QString, command);
        QFETCH(QStringList, shown);
        // A share on disk for the combine rows to pick as share 1; the std::nullopt answer then
        // cancels the pick of share 2.
        QVERIFY(QFile::copy(m_smallSecret, "capa1.bmp"));
        if (command == "encrypt")
            m_seam->fileAnswers = {m_smallSecret};
        if (command == "combine") {
            m_seam->dialogScripts.push_back(lumisplit::test::FillAndOk({{"2021", "2"}}));
            m_seam->fileAnswers = {m_dir->filePath("capa1.bmp"), std::nullopt};
        }
        OwnerRecorder recorder(*m_seam);
        CShareFrame frame(recorder);
        // Defaults to the main window; when the front dialog asks, it becomes the expected owner
        // instead.
        QWidget* owner = &frame;
        bool staysHidden = true;
        if (fromFront) {
            RunFront(frame, [&](CFrontDialog& dialog) {
                owner = &dialog;
                if (mainShown)
                    QTest::mouseClick(dialog.findChild<QPushButton*>("Avanzado"), Qt::LeftButton);
                if (command == "encrypt")
                    Click(dialog, CFrontDialog::kAbrirId);
                Click(dialog, command == "combine" ? CFrontDialog::kDesencriptarId
                                                   : CFrontDialog::kEncriptarId);
                staysHidden = !frame.isVisible();
            });
            // The first recorded owner is the null parent from running the front dialog itself,
            // not something the command showed.
            recorder.owners.erase(recorder.owners.begin()); // the front dialog's own run
        } else if (command == "combine") {
            frame.OnCombineShares();
        } else {
            // Only the encrypt row opens a secret first; "encrypt first" calls OnEncrypt with no
            // secret to get the missing-secret message.
            if (command == "encrypt")
                frame.OnOpenSecretImage();
            frame.OnEncrypt();
        }

        QStringList seen;
        for (const auto& message : m_seam->messages)
            seen << message.caption + ": " + message.text.section('\n', 0, 0);
        for (const auto& offer : m_seam->offers)
            seen << offer.caption + ": " + offer.text;
        QCOMPARE(seen, shown);
        QVERIFY(!recorder.owners.empty());
        // Every message, file dialog, dialog, wait and offer of the command must have the same
        // owner.
        for (QWidget* each : recorder.owners)
            QCOMPARE(each, owner);
        // Commands from the front dialog must not show the main window unless Avanzado already
        // did.
        QVERIFY(staysHidden || mainShown);
    }

    // A picture that cannot be read is refused once and never listed, so
    // Encrypt cannot find it empty, and the dialog says which file it was; a
    // conversion cancelled lists nothing either and keeps the picture shown.
    void abrirThatOpensNothingListsNothing_data() {
        // An empty value stands for a copy of the secret truncated to half its bytes, so the file
        // starts like a real picture.
        QTest::addColumn<QByteArray>("content"); // of bad.bmp; empty: the secret cut short
        QTest::addColumn<QString>("shows");      // the text shown, or "before"
        QTest::newRow("no picture at all")
            << QByteArray("this is no picture, whatever its name") << "No se puede leer\nbad.bmp";
        QTest::newRow("cut short") << QByteArray() << "No se puede leer\nbad.bmp";
        QTest::newRow("conversion cancelled") << QByteArray("photo") << "before";
    }

    void abrirThatOpensNothingListsNothing() {
        QFETCH(QByteArray, content);
        QFETCH(QString, shows);
        QString chosen = m_dir->filePath("bad.bmp");
        if (content == "photo") {
            // A grey-level picture needs converting, and the queued PressEscape script cancels
            // that conversion.
            chosen = m_dir->filePath("foto.png"); // grey levels: the conversion asks how
            QVERIFY(QFile::copy(LUMISPLIT_SAMPLES_DIR "/foto.png", chosen));
        } else {
            QFile secret(m_secret);
            QVERIFY(secret.open(QIODevice::ReadOnly));
            QFile bad(chosen);
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write(content.isEmpty() ? secret.readAll().left(secret.size() / 2) : content);
        }
        // The first Abrir opens the real secret, and the second tries the bad or photo file over
        // it.
        m_seam->fileAnswers = {m_secret, chosen};
        m_seam->dialogScripts.push_back(lumisplit::test::PressEscape);
        OwnerRecorder recorder(*m_seam);
        CShareFrame frame(recorder);
        bool secretDrawn = false;
        QString text;
        QWidget* front = nullptr;
        RunFront(frame, [&](CFrontDialog& dialog) {
            front = &dialog;
            Click(dialog, CFrontDialog::kAbrirId);
            Click(dialog, CFrontDialog::kAbrirId);
            secretDrawn = ShowsPicture(dialog, Grab(dialog), QImage(m_secret));
            text = ShownText(dialog);
        });
        recorder.owners.erase(recorder.owners.begin()); // the front dialog's own run
        // The conversion's dialog is recorded through RunDialog, so it must have the front dialog
        // as its parent too.
        for (QWidget* owner : recorder.owners)          // the conversion's dialog too
            QCOMPARE(owner, front);
        QCOMPARE(m_seam->messages.size(), std::size_t{shows == "before" ? 0U : 1U});
        // A file that fails to open is not listed: only the first secret is in the list, and it
        // stays the secret.
        QCOMPARE(frame.ImageCount(), 1);
        QCOMPARE(frame.ImageName(0), m_secret);
        QCOMPARE(frame.SecretPath(), m_secret);
        // Unreadable files replace the picture with text naming them; a cancelled conversion
        // leaves the secret drawn and no text.
        QCOMPARE(secretDrawn, shows == "before");
        QCOMPARE(text, shows == "before" ? QString() : shows);
    }

    void avanzadoShowsTheMainWindow() {
        CShareFrame frame(*m_seam);
        bool shown = false, hiddenAgain = false, dialogStays = false;
        RunFront(frame, [&](CFrontDialog& dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton*>("Avanzado"), Qt::LeftButton);
            shown = frame.isVisible();
            // Closing the main window only hides it; the front dialog underneath stays open.
            frame.close();
            hiddenAgain = !frame.isVisible();
            dialogStays = dialog.isVisible();
        });
        QVERIFY(shown);
        QVERIFY(hiddenAgain);
        QVERIFY(dialogStays);
    }

    // Runs last: the application's exit stays in force for later event loops.
    void exitOfTheMainWindowEndsTheProgram() {
        // The real interaction runs, with no script, so the front dialog is driven only by the
        // timer below.
        lumisplit::CQtInteraction real;
        bool shown = false, timedOut = false;
        // A zero timeout fires once the event loop runs, which is inside the front dialog's modal
        // run.
        QTimer::singleShot(0, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<CFrontDialog*>(widget))
                    QTest::mouseClick(dialog->findChild<QPushButton*>("Avanzado"), Qt::LeftButton);
            const auto frames = MainWindows();
            shown = frames.size() == 1 && frames.front()->isVisible();
            if (!frames.isEmpty())
                frames.front()->findChild<QAction*>("2000")->trigger();
        });
        QTimer safety;
        safety.setSingleShot(true);
        // A fallback after 20 seconds rejects the front dialog so InitInstance returns instead of
        // hanging; timedOut then fails the test.
        connect(&safety, &QTimer::timeout, [&] {
            timedOut = true;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<CFrontDialog*>(widget))
                    dialog->reject();
        });
        safety.start(20000);
        QCOMPARE(CShareApp::InitInstance(real), 0);
        QVERIFY(shown);
        QVERIFY(!timedOut);
    }

private:
    // Runs the front dialog over the frame; steps act on it while it is open.
    // Its script goes first: scripts queued before serve the dialogs it opens.
    void RunFront(CShareFrame& frame, std::function<void(CFrontDialog&)> steps) {
        // Pushed to the front so the front dialog's own run takes this script before any dialog
        // its commands open. The lambda holds steps by reference, which is valid because
        // DoModalWithFrame returns before RunFront does.
        m_seam->dialogScripts.push_front(
            [&](QDialog& dialog) { steps(static_cast<CFrontDialog&>(dialog)); });
        CFrontDialog dialog;
        // Runs the dialog modally over the given frame through the frame's interaction; the steps
        // act while it is open.
        dialog.DoModalWithFrame(&frame);
    }

    // Owned here and rebuilt in each init, so every test starts in an empty folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedInteraction> m_seam;
    QString m_previousFolder;
    QString m_secret;
    // The small sample is used where nine shares must be made quickly; m_secret is used where
    // picture content is compared.
    QString m_smallSecret;
};

// QTEST_MAIN creates the application the widgets need, and the moc include is required because the
// test class with Q_OBJECT is declared in this file.
QTEST_MAIN(FrontDialogTest)
#include "FrontDialogTest.moc"
