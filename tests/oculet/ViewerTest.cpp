// The viewer paints the share it is told about (by argument or by the hand-off
// file), unscaled at the top-left, read afresh at every paint.

#include "ViewerMain.h"
#include "oculetDlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <sys/stat.h>

using oculet::CViewerDlg;

namespace {

// A window smaller than the large share and larger than the small ones: a
// viewer opens at its share's size, which the screen may hold whole.
constexpr QSize kSmallWindow(222, 237);

// A black-and-white picture; each seed gives a different pattern of black pixels.
QImage Pattern(QSize size, int seed) {
    // Format_Mono with a two-entry colour table: index 0 is black and index 1 white, so pixelIndex
    // 0 below means a black pixel.
    QImage image(size, QImage::Format_Mono);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(255, 255, 255));
    // A pixel is black when 3x + 5y + seed is a multiple of 7; for seed 1, (2, 0) gives 7 and is
    // black, and another seed shifts the diagonal stripes.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x * 3 + y * 5 + seed) % 7 == 0 ? 0 : 1);
    return image;
}

// Offsets of the BMP header fields the bad files below get wrong.
constexpr int kWidthField = 18;
// Bits per pixel is a 2-byte field and compression a 4-byte one, the lengths the Patched calls
// pass.
constexpr int kBitsField = 28;
constexpr int kCompressionField = 30;

// Writes value low byte first, as BMP fields are stored; the array must already reach at + length.
void Put(QByteArray& bytes, int at, qint64 value, int length) {
    for (int i = 0; i < length; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A BMP file of Pattern(size, seed), written by hand so that every depth and
// layout lumisplit reads can be made: black is value 0 and white some other
// value, not the largest, since any value but 0 is white.
QByteArray Bmp(QSize size, int seed, int bits, bool topDown = false, int infoExtra = 0) {
    const QImage pattern = Pattern(size, seed);
    // Each row is padded to a multiple of 4 bytes: 13 columns at 1 bit give (13 + 31) / 32 * 4 = 4
    // bytes, at 24 bits (312 + 31) / 32 * 4 = 40 bytes, one more than the 39 used.
    const int stride = (size.width() * bits + 31) / 32 * 4;
    // Depths below 24 carry a colour table of 2^bits four-byte entries, all left zero; 24 bits has
    // none.
    const int palette = bits == 24 ? 0 : 1 << bits;
    const int infoSize = 40 + infoExtra;
    // Pixel data starts after the 14-byte file header, the info header and the table: 14 + 40 + 2
    // × 4 = 62 for 1 bit.
    const int offBits = 14 + infoSize + 4 * palette;
    // Zero-filled, so every field not written below, including compression, is zero and every
    // pixel starts at value 0, black.
    QByteArray bytes(offBits + stride * size.height(), '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    // File size at offset 2, pixel offset at 10 and info header size at 14.
    Put(bytes, 2, bytes.size(), 4);
    Put(bytes, 10, offBits, 4);
    Put(bytes, 14, infoSize, 4);
    Put(bytes, kWidthField, size.width(), 4);
    // A negative height marks rows stored top down.
    Put(bytes, 22, topDown ? -size.height() : size.height(), 4);
    // One plane, then bits per pixel and the size of the pixel data.
    Put(bytes, 26, 1, 2);
    Put(bytes, kBitsField, bits, 2);
    Put(bytes, 34, stride * size.height(), 4);
    // White is a nonzero value that is not the depth's largest: 1 at 1 bit, 2 at 2 bits, whose
    // largest is 3, and 5 at 4, 8 and 24 bits.
    const int white = bits == 1 ? 1 : bits == 2 ? 2 : 5;
    for (int y = 0; y < size.height(); ++y) {
        // Bottom-up files store picture row y as file row height - 1 - y; for height 7, row 0 is
        // written last.
        const int row = offBits + (topDown ? y : size.height() - 1 - y) * stride;
        for (int x = 0; x < size.width(); ++x) {
            if (pattern.pixelIndex(x, y) == 0)
                continue; // all bits 0 already
            if (bits == 24) {
                // At 24 bits only the middle of the pixel's three bytes gets the white value; the
                // other two stay 0.
                bytes[row + 3 * x + 1] = static_cast<char>(white);
                continue;
            }
            const int bit = x * bits; // from the byte's most significant bit
            // At 4 bits, x = 1 gives bit 4: byte 0 shifted by 8 - 4 - 4 = 0, the low half, while x
            // = 0 shifts by 4; at 1 bit, x = 10 lands in byte 1 shifted by 5.
            bytes[row + bit / 8] =
                static_cast<char>(bytes[row + bit / 8] | white << (8 - bits - bit % 8));
        }
    }
    return bytes;
}

// The bytes come by value, so the caller's good file stays as it was and each bad row gets its own
// copy with one field changed.
QByteArray Patched(QByteArray bytes, int at, qint64 value, int length) {
    Put(bytes, at, value, length);
    return bytes;
}

// Truncate replaces any earlier content; a failing QVERIFY returns from this helper only, after
// marking the test failed.
void WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// How many pixels of the painted window differ from what it should show: the
// picture at (0, 0) at its own size, the dialog's background elsewhere.
int Mismatches(const QImage& painted, const QImage& expected, QRgb background) {
    int wrong = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            // An empty expected QImage has width 0, so then the whole window must be background.
            const bool inPicture = x < expected.width() && y < expected.height();
            const QRgb want = inPicture ? expected.pixel(x, y) : background;
            if (painted.pixel(x, y) != want)
                ++wrong;
        }
    return wrong;
}

QImage Paint(CViewerDlg& viewer) {
    // grab renders the widget; RGB32 makes pixel() return opaque values comparable with qRgb and
    // with Pattern's colour table.
    return viewer.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class ViewerTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // A fresh folder per test function, made current so the viewer's relative names kov.ini
        // and capaN.bmp resolve inside it.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_previousFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        // Each picture is kept to compare paints with; capa31.bmp exists so that the hand-off "31"
        // showing capa3.bmp proves only the first character is used.
        m_shares = {
            {"capa1.bmp", Pattern({9, 6}, 1)},   {"capa3.bmp", Pattern({12, 5}, 3)},
            {"capa31.bmp", Pattern({7, 11}, 4)}, {"layer.bmp", Pattern({10, 10}, 5)},
            {"big.bmp", Pattern({600, 700}, 6)}, {"capax.bmp", Pattern({8, 8}, 2)},
        };
        for (auto it = m_shares.cbegin(); it != m_shares.cend(); ++it)
            QVERIFY(it.value().save(it.key(), "BMP"));
        // capa7.bmp is text and cut.bmp a 1-bit BMP missing its last 3 pixel bytes, for the
        // refusal rows.
        WriteText("capa7.bmp", "not a picture");
        WriteText("cut.bmp", Bmp({9, 6}, 1, 1).chopped(3));
    }

    void cleanup() {
        // The earlier folder is restored before m_dir.reset deletes the temporary one, so the
        // process is not left inside a removed folder.
        QDir::setCurrent(m_previousFolder);
        m_dir.reset();
    }

    void showsTheNamedShare_data() {
        QTest::addColumn<QByteArray>("handOff"); // empty: no hand-off file at all
        QTest::addColumn<QString>("argument");   // empty: started without one
        QTest::addColumn<QString>("shown");      // empty: only the background

        // A null QByteArray writes no kov.ini, while QByteArray("") writes an empty one, which is
        // why the two rows below differ.
        QTest::newRow("argument wins over the hand-off") << QByteArray("1") << "layer.bmp"
                                                         << "layer.bmp";
        QTest::newRow("larger than the window: cut off") << QByteArray() << "big.bmp"
                                                         << "big.bmp";
        QTest::newRow("hand-off 3") << QByteArray("3") << QString() << "capa3.bmp";
        QTest::newRow("hand-off 31: first character only")
            << QByteArray("31") << QString() << "capa3.bmp";
        QTest::newRow("no hand-off file") << QByteArray() << QString() << QString();
        QTest::newRow("empty hand-off file") << QByteArray("") << QString() << QString();
        QTest::newRow("hand-off not a digit") << QByteArray("x") << QString() << QString();
        QTest::newRow("share missing") << QByteArray("5") << QString() << QString();
        QTest::newRow("share not a picture") << QByteArray("7") << QString() << QString();
        QTest::newRow("argument missing") << QByteArray("1") << "gone.bmp" << QString();
        QTest::newRow("share cut short: not painted black")
            << QByteArray() << "cut.bmp" << QString();
    }

    void showsTheNamedShare() {
        QFETCH(QByteArray, handOff);
        QFETCH(QString, argument);
        QFETCH(QString, shown);
        // isNull rather than isEmpty, so an empty but non-null hand-off still creates the file.
        if (!handOff.isNull())
            WriteText("kov.ini", handOff);
        std::optional<QString> path;
        if (!argument.isEmpty())
            path = m_dir->filePath(argument);
        // Built but not shown; the grab paints it at its own size.
        CViewerDlg viewer(path);

        const QImage painted = Paint(viewer);
        const QImage expected = shown.isEmpty() ? QImage() : m_shares.value(shown);
        QCOMPARE(Mismatches(painted, expected, Background(viewer)), 0);
    }

    void rereadsTheFilesAtEveryPaint() {
        // The hand-off names share 1 before the viewer exists.
        WriteText("kov.ini", "1");
        CViewerDlg viewer;
        const QRgb background = Background(viewer);
        QCOMPARE(Mismatches(Paint(viewer), m_shares["capa1.bmp"], background), 0);

        // The main program names the next layer while this viewer is open.
        WriteText("kov.ini", "3");
        QCOMPARE(Mismatches(Paint(viewer), m_shares["capa3.bmp"], background), 0);

        // A share rewritten on disk is shown as it is now.
        QVERIFY(QFile::remove("capa3.bmp"));
        QVERIFY(m_shares["layer.bmp"].save("capa3.bmp", "BMP"));
        // Same file name, new content: the paint shows layer.bmp's pattern.
        QCOMPARE(Mismatches(Paint(viewer), m_shares["layer.bmp"], background), 0);

        QVERIFY(QFile::remove("capa3.bmp"));
        // With the share gone the viewer paints only the background, not the last picture it read.
        QCOMPARE(Mismatches(Paint(viewer), QImage(), background), 0);
    }

    void windowIsTheBareCapaDialog() {
        CViewerDlg viewer;
        QCOMPARE(viewer.windowTitle(), QStringLiteral("capa"));
        // No child widgets: the dialog paints the share itself.
        QVERIFY(viewer.findChildren<QWidget*>().isEmpty());
        QVERIFY(viewer.windowFlags().testFlag(Qt::Window));
        viewer.show(); // every viewer opens at the origin
        QCOMPARE(viewer.pos(), QPoint(0, 0));
        const QList<QSize> sizes = viewer.windowIcon().availableSizes();
        QVERIFY2(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32)),
                 "the icon carries both the small and the large picture");
    }

    void titleNamesTheShare_data() {
        QTest::addColumn<QByteArray>("handOff");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("title");
        // The title carries the file name only, not the folder of the full path passed in.
        QTest::newRow("argument") << QByteArray() << "layer.bmp"
                                  << "capa - layer.bmp";
        QTest::newRow("hand-off 3") << QByteArray("3") << QString() << "capa - capa3.bmp";
        QTest::newRow("nothing named") << QByteArray() << QString() << "capa";
    }

    void titleNamesTheShare() {
        QFETCH(QByteArray, handOff);
        QFETCH(QString, argument);
        QFETCH(QString, title);
        if (!handOff.isNull())
            WriteText("kov.ini", handOff);
        std::optional<QString> path;
        if (!argument.isEmpty())
            path = m_dir->filePath(argument);
        // const: the title and attribute are read without showing the viewer.
        const CViewerDlg viewer(path);
        QCOMPARE(viewer.windowTitle(), title);
        // Shown, it leaves the keyboard with the dialog that asks for the next layer.
        QVERIFY(viewer.testAttribute(Qt::WA_ShowWithoutActivating));
    }

    void largeShareScrolls() {
        CViewerDlg viewer(m_dir->filePath("big.bmp"));
        viewer.resize(kSmallWindow); // smaller than the share, as the user may make it
        viewer.show();
        const QImage& big = m_shares["big.bmp"];
        QTest::keyClick(&viewer, Qt::Key_Down);
        QTest::keyClick(&viewer, Qt::Key_Right);
        QTest::keyClick(&viewer, Qt::Key_Right);
        const QImage moved = Paint(viewer);
        const int line = viewer.fontMetrics().height();
        // One Down then two Rights move the view one font-height line each, so the window's corner
        // shows the share at (2 × line, line), (32, 16) for a 16-pixel line.
        QCOMPARE(Mismatches(moved, big.copy(2 * line, line, moved.width(), moved.height()),
                            Background(viewer)),
                 0);
        // Back past the start: the picture's corner, no further.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(&viewer, Qt::Key_Left);
        // Five Lefts undo the two Rights and try three more; the view stops at the left edge, and
        // one Up returns to the top.
        QTest::keyClick(&viewer, Qt::Key_Up);
        const QImage back = Paint(viewer);
        QCOMPARE(Mismatches(back, big, Background(viewer)), 0);
    }

    void zoomKeepsDotsSquare_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("zoom");
        // Plus raises the zoom by 1, Minus lowers it by 1 and 1 sets it back to 1.
        QTest::newRow("+") << QList<int>{Qt::Key_Plus} << 2;
        QTest::newRow("+ +") << QList<int>{Qt::Key_Plus, Qt::Key_Plus} << 3;
        QTest::newRow("+ + -") << QList<int>{Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Minus} << 2;
        QTest::newRow("+ then 1") << QList<int>{Qt::Key_Plus, Qt::Key_1} << 1;
    }

    void zoomKeepsDotsSquare() {
        QFETCH(QList<int>, keys);
        QFETCH(int, zoom);
        CViewerDlg viewer(m_dir->filePath("capa1.bmp"));
        viewer.resize(kSmallWindow); // room for the enlarged share
        viewer.show();
        for (const int key : keys)
            QTest::keyClick(&viewer, static_cast<Qt::Key>(key));
        // Zoom returns a double, so the whole-number level is compared as one.
        QCOMPARE(viewer.Zoom(), double(zoom));
        const QImage& share = m_shares["capa1.bmp"];
        // FastTransformation copies each pixel into a zoom × zoom block: at zoom 3, capa1's 9 × 6
        // pixels become 27 × 18 exact squares inside the 222 × 237 window.
        const QImage enlarged =
            share.convertToFormat(QImage::Format_RGB32)
                .scaled(share.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QCOMPARE(Mismatches(Paint(viewer), enlarged, Background(viewer)), 0);
    }

    void fitShowsALargeShareWhole() {
        CViewerDlg viewer(m_dir->filePath("big.bmp"));
        viewer.resize(kSmallWindow); // smaller than the share, as the user may make it
        viewer.show();
        // Key 0 fits the share: the zoom drops below 1 and 600 × 700 scaled fits the window.
        QTest::keyClick(&viewer, Qt::Key_0);
        const QImage painted = Paint(viewer);
        QVERIFY(viewer.Zoom() < 1);
        QVERIFY(600 * viewer.Zoom() <= viewer.width() && 700 * viewer.Zoom() <= viewer.height());
        // Only the share's black and white and the background: nothing smoothed.
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x) {
                const QRgb pixel = painted.pixel(x, y);
                QVERIFY(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255) ||
                        pixel == Background(viewer));
            }
    }

    void viewersCascadeWithinTheScreen() {
        CViewerDlg first, second, third;
        // Viewer i is placed i equal steps down and right from the screen's available top-left.
        first.PlaceInCascade(0);
        second.PlaceInCascade(1);
        third.PlaceInCascade(2);
        const QRect available = first.screen()->availableGeometry();
        QCOMPARE(first.pos(), available.topLeft());
        for (const CViewerDlg* viewer : {&first, &second, &third})
            QVERIFY(available.contains(viewer->geometry()));
        const QPoint step = second.pos() - first.pos();
        QVERIFY(step.x() > 0 && step.y() > 0);
        QCOMPARE(third.pos() - second.pos(), step);
        // The user may make a viewer larger to see more of a large share.
        QVERIFY(first.maximumSize().width() > first.width());
    }

    void refusesMoreThanOneArgument() {
        QProcess viewer;
        // Two share names after --cascade 1 are one argument too many.
        viewer.start(OCULET_BIN, {"--cascade", "1", "capa1.bmp", "capa2.bmp"});
        QVERIFY(viewer.waitForFinished(10000));
        QCOMPARE(viewer.exitCode(), 2);
        // Qt may put notes of its own before it.
        const QList<QByteArray> lines = viewer.readAllStandardError().trimmed().split('\n');
        // The usage line must be the last line of standard error.
        QCOMPARE(lines.last(), QByteArray("usage: oculet [--cascade N] [SHARE.bmp]"));
    }

    void readsWhatLumisplitReads_data() {
        QTest::addColumn<int>("bits");
        QTest::addColumn<bool>("topDown");
        QTest::addColumn<int>("infoExtra"); // info header bytes past the usual 40
        QTest::newRow("1 bit") << 1 << false << 0;
        QTest::newRow("1 bit, rows top down") << 1 << true << 0;
        QTest::newRow("2 bits") << 2 << false << 0;
        QTest::newRow("4 bits") << 4 << false << 0;
        QTest::newRow("8 bits") << 8 << false << 0;
        QTest::newRow("24 bits, rows top down") << 24 << true << 0;
        QTest::newRow("longer info header") << 8 << false << 16;
    }

    void readsWhatLumisplitReads() {
        QFETCH(int, bits);
        QFETCH(bool, topDown);
        QFETCH(int, infoExtra);
        // 13 columns: rows padded, and a last byte only partly used below 8 bits.
        const QSize size(13, 7);
        // Seed 2 for both the file and the expected pattern, so each depth must decode to the same
        // picture.
        WriteText("depth.bmp", Bmp(size, 2, bits, topDown, infoExtra));
        CViewerDlg viewer(m_dir->filePath("depth.bmp"));
        // An empty Problem means the viewer read the file without complaint.
        QCOMPARE(viewer.Problem(), QString());
        QCOMPARE(Mismatches(Paint(viewer), Pattern(size, 2), Background(viewer)), 0);
    }

    void refusesAShareItCannotRead_data() {
        QTest::addColumn<QByteArray>("handOff"); // null: no hand-off file
        QTest::addColumn<QString>("argument");   // empty: started without one
        QTest::addColumn<QByteArray>("content"); // of the argument; null: see the row
        QTest::addColumn<QString>("named");      // what the message names
        QTest::addColumn<QString>("reason");

        const QByteArray good = Bmp({9, 6}, 1, 1); // 62 bytes of headers and colours
        QTest::newRow("missing") << QByteArray() << "gone.bmp" << QByteArray() << "gone.bmp"
                                 << "No such file or directory";
        QTest::newRow("empty") << QByteArray() << "empty.bmp" << QByteArray("") << "empty.bmp"
                               << "the file is empty";
        QTest::newRow("garbage") << QByteArray() << "text.bmp" << QByteArray("GIF89a, or so")
                                 << "text.bmp"
                                 << "not a BMP file";
        // left(30) ends inside the info header, left(58) inside the colour table, which ends at
        // byte 62.
        QTest::newRow("headers cut short")
            << QByteArray() << "head.bmp" << good.left(30) << "head.bmp"
            << "shorter than its headers";
        QTest::newRow("colour table cut short")
            << QByteArray() << "table.bmp" << good.left(58) << "table.bmp"
            << "ends inside its colour table";
        QTest::newRow("pixels cut short")
            << QByteArray() << "cut.bmp" << good.chopped(3) << "cut.bmp"
            << "ends inside its pixels";
        // Compression 1 in a header whose pixels are plain.
        QTest::newRow("compressed")
            << QByteArray() << "rle.bmp" << Patched(good, kCompressionField, 1, 4) << "rle.bmp"
            << "compressed pixel data (compression 1)";
        // A 24-bit file patched to claim 32 bits per pixel.
        QTest::newRow("32 bits per pixel")
            << QByteArray() << "deep.bmp" << Patched(Bmp({9, 6}, 1, 24), kBitsField, 32, 2)
            << "deep.bmp"
            << "32 bits per pixel is not supported";
        // Width 0 leaves the file without pixels.
        QTest::newRow("no pixels")
            << QByteArray() << "none.bmp" << Patched(good, kWidthField, 0, 4) << "none.bmp"
            << "no pixels";
        // No content: the slot makes a folder here and a named pipe in the next row.
        QTest::newRow("folder") << QByteArray() << "folder.bmp" << QByteArray() << "folder.bmp"
                                << "it is a folder";
        QTest::newRow("pipe") << QByteArray() << "pipe.bmp" << QByteArray() << "pipe.bmp"
                              << "it is not a file";
        QTest::newRow("hand-off names a missing share")
            << QByteArray("5") << QString() << QByteArray() << "capa5.bmp"
            << "No such file or directory";
        QTest::newRow("hand-off names garbage")
            << QByteArray("7") << QString() << QByteArray() << "capa7.bmp"
            << "not a BMP file";
        // With no argument and no kov.ini, the message names kov.ini itself.
        QTest::newRow("no hand-off file") << QByteArray() << QString() << QByteArray() << "kov.ini"
                                          << "does not name one";
    }

    void refusesAShareItCannotRead() {
        QFETCH(QByteArray, handOff);
        QFETCH(QString, argument);
        QFETCH(QByteArray, content);
        QFETCH(QString, named);
        QFETCH(QString, reason);
        if (!handOff.isNull())
            WriteText("kov.ini", handOff);
        QStringList args{"--cascade", "1"}; // as lumisplit starts it
        if (!argument.isEmpty()) {
            const QString path = m_dir->filePath(argument);
            // Null content means the row makes a folder or a pipe instead, or nothing for a
            // missing file.
            if (!content.isNull())
                WriteText(path, content);
            else if (argument == "folder.bmp")
                QVERIFY(QDir().mkdir(path));
            else if (argument == "pipe.bmp")
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            args << path;
        }

        // Answers whatever modal window comes up; a viewer that opens is a fault.
        QString title, text;
        bool viewerShown = false;
        QTimer watch;
        // Every 10 ms it records whether any viewer is visible, copies the message box's title and
        // text, and closes the modal window so RunViewer's modal loop ends and the call returns.
        connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            for (QWidget* window : QApplication::topLevelWidgets())
                viewerShown |= qobject_cast<CViewerDlg*>(window) != nullptr && window->isVisible();
            if (const auto* box = qobject_cast<QMessageBox*>(modal)) {
                title = box->windowTitle();
                text = box->text();
            }
            if (modal != nullptr)
                modal->close();
        });
        watch.start(10);
        // RunViewer returns 1 for a share it refuses.
        QCOMPARE(oculet::RunViewer(args), 1);
        QVERIFY2(!viewerShown, "an empty viewer opened as if it showed a share");
        QCOMPARE(title, QStringLiteral("oculet"));
        QVERIFY2(text.contains(named) && text.contains(reason), qPrintable(text));
    }

    void opensAtItsShareSize_data() {
        QTest::addColumn<QSize>("share");
        QTest::addColumn<QString>("name");
        QTest::newRow("small share") << QSize(300, 200) << "s.bmp";
        QTest::newRow("tiny share, title wider") << QSize(9, 6) << "tiny.bmp";
        QTest::newRow("larger than the screen") << QSize(2000, 1700) << "huge.bmp";
        QTest::newRow("long file name")
            << QSize(40, 30) << QString("share-of-the-second-participant-%1.bmp").arg("x", 30, 'x');
        QTest::newRow("file name wider than the screen")
            << QSize(40, 30) << QString("%1.bmp").arg("w", 240, 'w');
    }

    void opensAtItsShareSize() {
        QFETCH(QSize, share);
        QFETCH(QString, name);
        // A 1-bit share of the row's size, seed 3.
        WriteText(name, Bmp(share, 3, 1));
        CViewerDlg viewer(m_dir->filePath(name));
        viewer.PlaceInCascade(0);
        viewer.show();

        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(viewer.windowTitle(), "capa - " + name);
        // frameGeometry includes the window frame and title bar, so the whole window must fit the
        // available area.
        QVERIFY(available.contains(viewer.frameGeometry()));
        // The whole share where the screen holds it, else most of the screen.
        const QSize half = available.size() / 2;
        // Heights under half the screen are shown whole; taller shares get at least half the
        // screen.
        if (share.height() < half.height())
            QCOMPARE(viewer.height(), share.height());
        else
            QVERIFY(viewer.height() >= half.height());
        // Width is at least the share's width or half the screen, whichever is smaller.
        QVERIFY(viewer.width() >= std::min(share.width(), half.width()));
        // Room for the title, as far as the screen has it.
        const int title =
            QFontMetrics(QApplication::font()).horizontalAdvance(viewer.windowTitle());
        // Room for the title text, capped at half the screen.
        QVERIFY(viewer.width() >= std::min(title, half.width()));
        // When the title is narrower than half the share and the share fits in half the screen,
        // the window is exactly the share's width.
        if (title < share.width() / 2 && share.width() < half.width())
            QCOMPARE(viewer.width(), share.width());
    }

private:
    QRgb Background(const CViewerDlg& viewer) const {
        // The dialog's Window palette colour, which it paints wherever the share is not.
        return viewer.palette().color(QPalette::Window).rgb();
    }

    // unique_ptr so init makes a fresh folder for each test function and cleanup deletes it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousFolder;
    // File name to the picture saved under it, for comparing paints.
    QMap<QString, QImage> m_shares;
};

QTEST_MAIN(ViewerTest)
#include "ViewerTest.moc"
