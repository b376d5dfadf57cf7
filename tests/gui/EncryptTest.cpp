// The Encrypt command: every access structure, the innocent-image dialogs of
// the extended methods, the full image list, and what the core refuses.

#include "GuiWorkspace.h"
#include "basis/BasisPair.h"
#include "basis/BasisRequest.h"
#include "shares/Shares.h"
#include "shell/RevealDialog.h"
#include "shell/SchemeBar.h"
#include "support/GiantPictures.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <unistd.h>

using namespace lumisplit;
using namespace lumisplit::test;

Q_DECLARE_METATYPE(std::vector<std::vector<int>>)

namespace {

// The completion text; tests compare with startsWith because more may follow it after a newline.
const QString kDone = QStringLiteral("Imagen ENCRIPTADA\nLas imagenes han sido almacenadas\ncon "
                                     "los nombres:\ncapa1.bmp, capa2.bmp,.., capan.bmp");
const QString kDoneCaption = QStringLiteral("Encriptación Realizada");
const QString kNoInnocent =
    QStringLiteral("Cannot Encrypt without valid innocent image source file.");

// Black where r * 3 + c is divisible by 4, e.g. (0,0), (0,4), (1,1) and (2,2), which puts two dark
// pixels in every row of the 8-wide secret.
bool SecretBlack(int r, int c) {
    return (r * 3 + c) % 4 == 0;
}

// Opens an 8 x 6 secret in the workspace's folder.
QString OpenSecret(GuiWorkspace& ws) {
    // The path is queued as the next file answer before OnOpenSecretImage runs, so the handler's
    // file dialog is answered with it.
    const QString path = WriteBitmap(ws.Path("secret.bmp"), 8, 6, SecretBlack);
    ws.ui.fileAnswers.push_back(path);
    ws.frame.OnOpenSecretImage();
    return path;
}

QByteArray ReadFileBytesOf(const QString& path) {
    // A file that cannot be opened reads as an empty array, so two such reads compare equal.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool AnyShareFile(const GuiWorkspace& ws) {
    // Checks the share names for indices 0 to 8, nine names in all.
    for (int i = 0; i < 9; ++i)
        if (ws.Exists(QString::fromStdString(ShareName(i))))
            return true;
    return false;
}

} // namespace

class EncryptTest : public QObject {
    Q_OBJECT
private slots:
    void withoutImageAsksForOne();
    void eachScheme_data();
    void eachScheme();
    void extendedMethodChoosesInnocentImages_data();
    void extendedMethodChoosesInnocentImages();
    void innocentImageMissing_data();
    void innocentImageMissing();
    void overflowShowsTheFirstShareOfTheSet();
    void refusedParametersWriteNothing_data();
    void refusedParametersWriteNothing();
    void shareSetThatCannotBeWrittenKeepsTheList();
    void writtenSetShowsItsFigures_data();
    void writtenSetShowsItsFigures();
    void encryptionWithoutSharesShowsNoFigures_data();
    void encryptionWithoutSharesShowsNoFigures();
    void lowContrastQuestionNamesMAsTheMethodUsesIt_data();
    void lowContrastQuestionNamesMAsTheMethodUsesIt();
    void sharesThatWouldReplaceTheSecretGoToAnotherFolder_data();
    void sharesThatWouldReplaceTheSecretGoToAnotherFolder();
    void coversOverTheirBudgetAreRefusedFromTheirHeaders();
    void secondSecretThroughTheMenu_data();
    void secondSecretThroughTheMenu();
};

// Rows use the (3,4) scheme with a method and with optimal contrast on or off. They give the first
// share's width and the status text expected once the set is written.
void EncryptTest::writtenSetShowsItsFigures_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("optimal");
    QTest::addColumn<int>("shareWidth"); // of the 8 x 6 secret
    QTest::addColumn<QString>("figures");
    // (3,4) with the smallest square w/ filler: m = 216 takes 15 x 15, m = 6 takes 3 x 3.
    QTest::newRow("classic, enlarged")
        << 4 << 3 << int{kSmallestSquareWithFiller} << false << 8 * 15
        << "Pixel expansion m = 216, contrast 1/6 (classic); "
           "shares 120 x 90 pixels";
    QTest::newRow("optimal, enlarged less")
        << 4 << 3 << int{kSmallestSquareWithFiller} << true << 8 * 3
        << "Pixel expansion m = 6, contrast 1/6 (optimal); shares 24 x 18 pixels";
    // One column per pixel: m counts the columns, the shares keep the secret's size.
    QTest::newRow("random basis column keeps the size")
        << 4 << 3 << int{kRandomBasisColumn} << false << 8
        << "Basis matrices of 216 columns, contrast 1/6 (classic); shares 8 x 6 pixels";
}

void EncryptTest::writtenSetShowsItsFigures() {
    QFETCH(int, n);
    QFETCH(int, k);
    QFETCH(int, method);
    QFETCH(bool, optimal);
    QFETCH(int, shareWidth);
    QFETCH(QString, figures);
    GuiWorkspace ws;
    OpenSecret(ws);
    ws.frame.SetThresholdScheme(n, k);
    QComboBox& methods = ws.frame.SchemeBar().MethodSelector();
    // The method is chosen through the selector, with activated emitted by hand as for a user's
    // choice.
    methods.setCurrentIndex(method);
    emit methods.activated(method);
    ws.frame.OptimalContrastAction().setChecked(optimal);
    // Read before OnEncrypt, while the status bar shows the size the set is planned to take.
    const QString planned = ws.frame.statusBar()->currentMessage();
    ws.frame.OnEncrypt();
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QVERIFY(ws.ui.messages[0].text.startsWith(kDone));
    // Said before the set was made, when the classic matrices' size is known.
    if (!optimal)
        QCOMPARE(planned, "Shares of this picture: " + figures.section("; shares ", 1) + " each");
    QCOMPARE(ws.frame.statusBar()->currentMessage(), figures);
    // The first share's width confirms the enlargement: 120, 24 or 8.
    QCOMPARE(ReadBitmap(ws.Path("capa1.bmp")).Width(), shareWidth);
}

// Each row names one way the second encryption ends without writing. All but the refused
// parameters report a cancellation.
void EncryptTest::encryptionWithoutSharesShowsNoFigures_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("shown");
    const QString cancelled = "Encryption cancelled; nothing was written.";
    QTest::newRow("low contrast answered Stop") << "low contrast" << cancelled;
    QTest::newRow("large set answered Stop") << "large set" << cancelled;
    QTest::newRow("progress cancelled") << "progress" << cancelled;
    QTest::newRow("no cover chosen") << "cover" << cancelled;
    QTest::newRow("no other folder chosen") << "folder" << cancelled;
    QTest::newRow("parameters refused") << "refused"
                                        << "Encryption failed; nothing was written.";
}

// After a set was made and its figures shown, an encryption that writes
// nothing says so in their place.
void EncryptTest::encryptionWithoutSharesShowsNoFigures() {
    QFETCH(QString, how);
    QFETCH(QString, shown);
    GuiWorkspace ws;
    OpenSecret(ws);
    // A first encryption with the workspace's own settings writes a two-share set and puts its
    // figures in the status bar, so the later text has something to replace.
    ws.frame.OnEncrypt();
    QVERIFY(ws.frame.statusBar()->currentMessage().contains("contrast"));
    ws.ui.messages.clear();
    CSchemeBar& bar = ws.frame.SchemeBar();
    if (how == "low contrast") { // 1 in 256 subpixels
        ws.frame.SetThresholdScheme(9, 9);
        // Answering Stop to the low-contrast question ends the run there.
        ws.ui.goOnAnswers.push_back(false);
    } else if (how == "large set") { // four shares of 20800 x 20800 pixels
        // The new secret joins the list after the old secret and the first set's two shares, hence
        // index 3 below.
        ws.ui.fileAnswers.push_back(
            WriteBitmap(ws.Path("large.bmp"), 2600, 2600, [](int r, int) { return r < 9; }));
        ws.frame.OnOpenSecretImage();
        bar.m_nScheme = kSchemeNN;
        bar.m_nParticipants = 4;
        bar.m_nThreshold = 4;
        bar.m_nMethod = kSquareSubpixelExpansion;
        ws.ui.goOnAnswers.push_back(false);
    } else if (how == "progress") {
        // CancelWork is queued for the progress run, ending the work before any share is written.
        ws.ui.workScripts.push_back(CancelWork);
    } else if (how == "cover") {
        // An extended method needs covers, and no file answer is queued, so the first cover dialog
        // gets no choice.
        bar.m_nMethod = kExtendedPreserveSize;
    } else if (how == "refused") {
        // Ten participants are beyond the scheme's range, so the core refuses.
        ws.frame.SetThresholdScheme(10, 3);
    }
    if (how != "folder") // else the first share is split: its set goes elsewhere, if anywhere
        ws.frame.ImageSelector().setCurrentIndex(how == "large set" ? 3 : 0);
    ws.frame.OnEncrypt();

    QCOMPARE(ws.frame.statusBar()->currentMessage(), shown);
    // The first set had only two shares, so capa3.bmp could only come from this second run.
    QVERIFY(!ws.Exists("capa3.bmp"));
}

// Rows give the method, whether the Spanish front path asks, and the text the question must hold
// in parentheses for m.
void EncryptTest::lowContrastQuestionNamesMAsTheMethodUsesIt_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("fromFront"); // asked in Spanish
    QTest::addColumn<QString>("figure");
    // (9,9) by the (n,n) construction: m = 256, of which a qualified group sees 1 darker.
    QTest::newRow("random basis column keeps the size")
        << int{kRandomBasisColumn} << false << "basis matrices of 256 columns";
    QTest::newRow("square subpixel expansion enlarges")
        << int{kSquareSubpixelExpansion} << false << "pixel expansion m = 256";
    QTest::newRow("preserve size keeps the size, in Spanish")
        << int{kExtendedPreserveSize} << true << "matrices base de 256 columnas";
    QTest::newRow("preserve detail enlarges, in Spanish")
        << int{kExtendedPreserveDetail} << true << "expansión de píxel m = 256";
}

// m is a pixel expansion only where the shares grow with it, as the status
// bar says after a set is written.
void EncryptTest::lowContrastQuestionNamesMAsTheMethodUsesIt() {
    QFETCH(int, method);
    QFETCH(bool, fromFront);
    QFETCH(QString, figure);
    GuiWorkspace ws;
    OpenSecret(ws);
    CSchemeBar& bar = ws.frame.SchemeBar();
    bar.m_nScheme = kSchemeNN;
    bar.m_nParticipants = 9;
    bar.m_nThreshold = 9;
    bar.m_nMethod = static_cast<Method>(method);
    // Stop is queued so the run ends at the question and writes nothing.
    ws.ui.goOnAnswers.push_back(false);
    // The front path runs EncryptSecret with a null parent and Spanish, so the question comes in
    // Spanish.
    if (fromFront)
        ws.frame.EncryptSecret({nullptr, Language::kSpanish});
    else
        ws.frame.OnEncrypt();

    QCOMPARE(ws.ui.questions.size(), std::size_t{1});
    const QString& question = ws.ui.questions[0].text;
    // Spaces on both sides keep, for instance, 256 from matching inside 2560.
    QVERIFY2(question.contains(" 1 " + QString(fromFront ? "de cada" : "in") + " 256 "),
             qPrintable(question));
    QVERIFY2(question.contains("(" + figure + ")"), qPrintable(question));
    QVERIFY(!AnyShareFile(ws));
}

// With no secret open, Encrypt refuses at once: one message, an empty image list and no share
// files.
void EncryptTest::withoutImageAsksForOne() {
    GuiWorkspace ws;
    ws.frame.OnEncrypt();
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QCOMPARE(ws.ui.messages[0].text, QString("Please open a secret image file first."));
    QCOMPARE(ws.ui.messages[0].caption, QString("Cannot Encrypt"));
    QCOMPARE(ws.frame.ImageCount(), 0);
    QVERIFY(!AnyShareFile(ws));
}

// Rows give the scheme entry, n, k, a membership table for the general structure only, and the
// method index. The rows spread methods 0 to 4 over the schemes.
void EncryptTest::eachScheme_data() {
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("k");
    QTest::addColumn<std::vector<std::vector<int>>>("sets");
    QTest::addColumn<int>("method");
    const std::vector<std::vector<int>> none;
    QTest::newRow("(2,2), random basis column") << 0 << 2 << 2 << none << 0;
    QTest::newRow("(2,n) n=3, pixel sampling") << 1 << 3 << 2 << none << 1;
    QTest::newRow("(n,n) n=4, square subpixel expansion") << 2 << 4 << 4 << none << 2;
    QTest::newRow("(k,n) k=2 n=3, smallest square w/ filler") << 3 << 3 << 2 << none << 3;
    QTest::newRow("(k,n) k=3 n=5, smallest square w/o filler") << 3 << 5 << 3 << none << 4;
    QTest::newRow("general {12, 23}, random basis column")
        << 4 << 3 << 2 << std::vector<std::vector<int>>{{1, 1, 0}, {0, 1, 1}} << 0;
}

void EncryptTest::eachScheme() {
    QFETCH(int, scheme);
    QFETCH(int, n);
    QFETCH(int, k);
    QFETCH(std::vector<std::vector<int>>, sets);
    QFETCH(int, method);
    GuiWorkspace ws;
    OpenSecret(ws);
    CSchemeBar& bar = ws.frame.SchemeBar();
    bar.m_nScheme = static_cast<Scheme>(scheme);
    bar.m_nParticipants = n;
    bar.m_nThreshold = k;
    bar.m_nMethod = static_cast<Method>(method);
    // The general row builds a table of n columns and no rows, appending each set at the end.
    // {1,1,0} and {0,1,1} are the sets {1,2} and {2,3} of the row's name.
    if (!sets.empty()) {
        CMatrix table(0, n);
        for (const auto& row : sets)
            table.InsertRow(table.GetRows(), row.data());
        bar.m_pQualifiedSets = table;
    }
    ws.frame.OnEncrypt();

    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    // kDone plus a newline: the completion text must go on past its fixed part.
    QVERIFY(ws.ui.messages[0].text.startsWith(kDone + '\n'));
    QCOMPARE(ws.ui.messages[0].caption, kDoneCaption);
    // The list holds the secret and then the n shares. ShareName counts from index 0, whose name
    // is capa1.bmp at entry 1.
    QCOMPARE(ws.frame.ImageCount(), 1 + n);
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromStdString(ShareName(i));
        QCOMPARE(ws.frame.ImageName(1 + i), name);
        QCOMPARE(ws.frame.ImageSelector().itemText(1 + i), name);
        QVERIFY(ReadBitmap(ws.Path(name)).HasPixels());
    }
    // ShareName(n) is the name after the last share, e.g. capa4.bmp for n = 3, and must not exist.
    QVERIFY(!ws.Exists(QString::fromStdString(ShareName(n))));
    // The first share becomes current, and the canvas must show exactly its pixels.
    QCOMPARE(ws.frame.ImageSelector().currentIndex(), 1);
    QCOMPARE(ws.frame.CurrentImagePath(), std::string("capa1.bmp"));
    VerifyCanvasShows(ws.frame, ReadBitmap(ws.Path("capa1.bmp")));
}

void EncryptTest::extendedMethodChoosesInnocentImages_data() {
    QTest::addColumn<int>("method");
    QTest::newRow("preserve size") << 5;
    QTest::newRow("preserve detail") << 6;
}

void EncryptTest::extendedMethodChoosesInnocentImages() {
    QFETCH(int, method);
    GuiWorkspace ws;
    OpenSecret(ws);
    // The covers go in a subfolder, so where the shares land shows which folder became current.
    QVERIFY(QDir().mkpath(ws.Path("covers")));
    const QString first =
        WriteBitmap(ws.Path("covers/one.bmp"), 8, 6, [](int r, int) { return r < 3; });
    const QString second =
        WriteBitmap(ws.Path("covers/two.bmp"), 8, 6, [](int, int c) { return c < 4; });
    // Two covers, one for each of the workspace's default two participants, answered in order.
    ws.ui.fileAnswers = {first, second};
    ws.frame.SchemeBar().m_nMethod = static_cast<Method>(method);
    ws.frame.OnEncrypt();

    QCOMPARE(ws.ui.fileDialogs.size(), std::size_t{3}); // the secret, then one per participant
    for (int p = 0; p < 2; ++p) {
        // Entry 0 is the secret's request, so entries 1 and 2 are the covers', titled 1 and 2.
        const FileRequest& request = ws.ui.fileDialogs[1 + p];
        QCOMPARE(request.title, QString("Select Innocent Image File %1").arg(p + 1));
        QCOMPARE(request.filter, QString("Bitmap Files(*.bmp);;Pictures(*.bmp *.png *.jpg *.jpeg "
                                         "*.tif *.tiff *.webp *.gif);;All Files(*.*)"));
        QCOMPARE(request.kind, FileRequest::Kind::Open);
        QVERIFY(request.mustExist);
    }
    QCOMPARE(ws.ui.fileDialogs[2].startPath, first); // starts from the previous choice
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QVERIFY(ws.ui.messages[0].text.startsWith(kDone + '\n'));
    // The covers' folder is now the current one: the shares land there.
    QVERIFY(ws.Exists("covers/capa1.bmp") && ws.Exists("covers/capa2.bmp"));
    QCOMPARE(ws.frame.ImageCount(), 3);
    QCOMPARE(ws.frame.ImageSelector().currentIndex(), 1);
    VerifyCanvasShows(ws.frame, ReadBitmap(ws.Path("covers/capa1.bmp")));
}

void EncryptTest::innocentImageMissing_data() {
    QTest::addColumn<bool>("secondUnreadable"); // else the second dialog is cancelled
    QTest::addColumn<bool>("firstCancelled");
    QTest::newRow("first dialog cancelled") << false << true;
    QTest::newRow("second dialog cancelled") << false << false;
    QTest::newRow("second file unreadable") << true << false;
}

void EncryptTest::innocentImageMissing() {
    QFETCH(bool, secondUnreadable);
    QFETCH(bool, firstCancelled);
    GuiWorkspace ws;
    const QString secret = OpenSecret(ws);
    const QString cover = WriteBitmap(ws.Path("cover.bmp"), 8, 6, [](int, int) { return false; });
    const QString unreadable = ws.Path("not-there.bmp");
    QString expected = kNoInnocent;
    // Three ways to end without covers: no first cover, no second cover, or a second path naming a
    // file that does not exist.
    if (firstCancelled) {
        ws.ui.fileAnswers = {std::nullopt};
    } else if (!secondUnreadable) {
        ws.ui.fileAnswers = {cover, std::nullopt};
    } else {
        ws.ui.fileAnswers = {cover, unreadable};
        CBmpImage probe; // the image's own refusal of this file
        // The expected text comes from CBmpImage's own Read of the same path, so the frame must
        // pass the image's fault on unchanged.
        const Outcome read = probe.Read(unreadable.toStdString());
        QVERIFY(!read);
        expected = QString::fromStdString(read.fault().Text());
    }
    ws.frame.SchemeBar().m_nMethod = kExtendedPreserveSize;
    ws.frame.OnEncrypt();

    QCOMPARE(ws.ui.messages.size(), std::size_t{1}); // and no completion message
    QCOMPARE(ws.ui.messages[0].text, expected);
    QCOMPARE(ws.ui.messages[0].caption, QString("lumisplit"));
    // Cancelling the first cover leaves only the secret's request and that cover's; otherwise the
    // second cover's request makes three.
    QCOMPARE(ws.ui.fileDialogs.size(), std::size_t{firstCancelled ? 2u : 3u});
    QVERIFY(!AnyShareFile(ws));
    // The list still holds only the secret, and it stays current.
    QCOMPARE(ws.frame.ImageCount(), 1);
    QCOMPARE(ws.frame.CurrentImagePath(), secret.toStdString());
}

void EncryptTest::overflowShowsTheFirstShareOfTheSet() {
    GuiWorkspace ws;
    OpenSecret(ws);
    // Twenty-two old names join the secret, giving 23 entries, indices 0 to 22, before the set is
    // made.
    for (int i = 1; i < 23; ++i)
        ws.frame.RegisterImageName(QString("old%1.bmp").arg(i), QString("old%1.bmp").arg(i));
    ws.frame.ImageSelector().setCurrentIndex(0);
    CSchemeBar& bar = ws.frame.SchemeBar();
    bar.m_nScheme = kSchemeNN;
    bar.m_nParticipants = 3;
    bar.m_nThreshold = 3;
    // A (3,3) set adds three shares.
    ws.frame.OnEncrypt();

    // 23 entries plus three shares would be 26, yet 25 are expected. capa1 takes entry 23 and the
    // last entry, 24, ends up holding capa3, so capa2 is not listed. The set's first share stays
    // selected.
    QCOMPARE(ws.frame.ImageCount(), 25);
    QCOMPARE(ws.frame.ImageName(22), QString("old22.bmp"));
    QCOMPARE(ws.frame.ImageName(23), QString("capa1.bmp"));
    QCOMPARE(ws.frame.ImageName(24), QString("capa3.bmp"));
    QCOMPARE(ws.frame.ImageSelector().itemText(24), QString("capa3.bmp"));
    QCOMPARE(ws.frame.ImageSelector().currentIndex(), 23);
    QCOMPARE(ws.frame.CurrentImagePath(), std::string("capa1.bmp"));
    VerifyCanvasShows(ws.frame, ReadBitmap(ws.Path("capa1.bmp")));
}

// Each pair is one that BuildBasisPair refuses for (k,n): more than nine participants, k above n,
// k of 0, and a single participant.
void EncryptTest::refusedParametersWriteNothing_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("k");
    QTest::newRow("ten participants") << 10 << 3;
    QTest::newRow("k above n") << 3 << 5;
    QTest::newRow("k of 0") << 4 << 0;
    QTest::newRow("one participant") << 1 << 1;
}

void EncryptTest::refusedParametersWriteNothing() {
    QFETCH(int, n);
    QFETCH(int, k);
    // The expected text comes from the core itself, with a null qualified-set table, so the frame
    // must show the core's fault word for word.
    const Result<BasisPair> refused = BuildBasisPair(kSchemeKN, n, k, nullptr);
    QVERIFY(!refused);
    const std::string expected = refused.fault().Text();

    GuiWorkspace ws;
    OpenSecret(ws);
    ws.frame.SetThresholdScheme(n, k); // as the front dialog passes typed numbers
    ws.frame.OnEncrypt();

    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QCOMPARE(ws.ui.messages[0].text.toStdString(), expected);
    QVERIFY(!AnyShareFile(ws));
    QCOMPARE(ws.frame.ImageCount(), 1);
}

// A folder stands where the second share goes, so writing that share fails. capa1.bmp must be
// absent too, so no part of the set is left, and the list keeps only the secret.
void EncryptTest::shareSetThatCannotBeWrittenKeepsTheList() {
    GuiWorkspace ws;
    const QString secret = OpenSecret(ws);
    QVERIFY(QDir().mkpath(ws.Path("capa2.bmp"))); // a folder where the second share goes
    ws.frame.OnEncrypt();

    QCOMPARE(ws.ui.messages.size(), std::size_t{1}); // the core's report, no completion
    QVERIFY(ws.ui.messages[0].text.contains("capa2.bmp"));
    QCOMPARE(ws.ui.messages[0].caption, QString("lumisplit"));
    QVERIFY(!ws.Exists("capa1.bmp"));
    QCOMPARE(ws.frame.ImageCount(), 1);
    QCOMPARE(ws.frame.CurrentImagePath(), secret.toStdString());
}

void EncryptTest::sharesThatWouldReplaceTheSecretGoToAnotherFolder_data() {
    QTest::addColumn<QString>("how");    // how the secret comes to stand where a share goes
    QTest::addColumn<bool>("fromFront"); // the front dialog's Encriptar, else Encrypt
    QTest::addColumn<bool>("chosen");    // a folder is chosen, else the question is cancelled
    QTest::newRow("encrypted twice") << "twice" << false << true;
    QTest::newRow("hard link, front dialog") << "hard link" << true << true;
    QTest::newRow("encrypted twice, no folder chosen") << "twice" << false << false;
}

// The current picture is a share of its own set (Encrypt, then Encrypt again)
// or a link to the file a share takes: the new set goes to another folder,
// and nothing of the old one is written over.
void EncryptTest::sharesThatWouldReplaceTheSecretGoToAnotherFolder() {
    QFETCH(QString, how);
    QFETCH(bool, fromFront);
    QFETCH(bool, chosen);
    GuiWorkspace ws;
    const QString secret = OpenSecret(ws);
    // Twice: the first run makes capa1.bmp current, so the second run's first share would replace
    // it. Hard link: capa2.bmp names the same file as the secret, so a (2,2) set's second share
    // would overwrite the secret's bytes. ::link returns 0 on success.
    if (how == "twice")
        ws.frame.OnEncrypt(); // capa1.bmp is now the picture shown
    else
        QCOMPARE(::link(qPrintable(secret), qPrintable(ws.Path("capa2.bmp"))), 0);
    // The file whose bytes must survive the second run unchanged.
    const QString target = how == "twice" ? ws.Path("capa1.bmp") : secret;
    const QByteArray before = ReadFileBytesOf(target);
    QVERIFY(QDir().mkpath(ws.Path("second")));
    // Requests and messages from the setup are cleared, so only the second run's one folder
    // request and message are counted.
    ws.ui.fileDialogs.clear();
    ws.ui.messages.clear();
    // A null answer cancels the folder question.
    ws.ui.fileAnswers.push_back(chosen ? std::optional(ws.Path("second")) : std::nullopt);
    if (fromFront) {
        ws.frame.SetThresholdScheme(2, 2);
        ws.frame.EncryptSecret({nullptr, Language::kSpanish});
    } else {
        ws.frame.OnEncrypt();
    }

    QCOMPARE(ws.ui.fileDialogs.size(), std::size_t{1});
    QCOMPARE(ws.ui.fileDialogs[0].kind, FileRequest::Kind::Folder);
    QCOMPARE(ws.ui.fileDialogs[0].title, fromFront
                                             ? QString("Elija otra carpeta para las capas nuevas")
                                             : QString("Choose another folder for the new shares"));
    QCOMPARE(ReadFileBytesOf(target), before);
    QCOMPARE(ws.Exists("second/capa1.bmp"), chosen);
    // The set's description file goes with the shares into the chosen folder.
    QCOMPARE(ws.Exists("second/lumisplit-set.json"), chosen);
    // A cancelled folder question writes nothing and shows no message.
    QCOMPARE(ws.ui.messages.size(), std::size_t{chosen ? 1u : 0u});
    if (chosen)
        QVERIFY(ws.ui.messages[0].text.contains(ws.Path("second")));
}

// The same budget as the command line's, weighed before any cover is read.
void EncryptTest::coversOverTheirBudgetAreRefusedFromTheirHeaders() {
    GuiWorkspace ws;
    OpenSecret(ws);
    // One giant header per participant of the (3,2) set below, answered to the three cover dialogs
    // in order.
    for (const char* name : {"g1.bmp", "g2.bmp", "g3.bmp"}) {
        SaveGiantHeader(ws.Path(name).toStdString());
        ws.ui.fileAnswers.push_back(ws.Path(name));
    }
    ws.frame.SetThresholdScheme(3, 2);
    ws.frame.SchemeBar().m_nMethod = kExtendedPreserveSize;
    ws.frame.OnEncrypt();
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    // The refusal must state the covers' total size in MiB.
    QVERIFY2(ws.ui.messages[0].text.contains("the cover pictures hold 3072 MiB"),
             qPrintable(ws.ui.messages[0].text));
    QVERIFY(!AnyShareFile(ws));
}

// Rows give the second picture's name and width, the transform entry, a shift typed as x,y, and
// the answer to the warning. They also give the text the set's description must record and the
// start of the message shown.
void EncryptTest::secondSecretThroughTheMenu_data() {
    QTest::addColumn<QString>("secondName");
    QTest::addColumn<int>("secondWidth");
    QTest::addColumn<int>("transform"); // the dialog's entry; -1: the dialog cancelled
    QTest::addColumn<QString>("shift");
    QTest::addColumn<bool>("goOn");      // the answer to the half-contrast warning
    QTest::addColumn<QString>("reveal"); // in the set's description; empty: nothing written
    QTest::addColumn<QString>("shown");  // the start of the one message; empty: none
    QTest::newRow("flipped") << "two.bmp" << 8 << 0 << "" << true << "flip-h" << kDone;
    QTest::newRow("shifted") << "two.bmp" << 8 << 5 << "-2,1" << true << "shift:-2,1" << kDone;
    QTest::newRow("warning answered Stop") << "two.bmp" << 8 << 0 << "" << false << ""
                                           << "";
    QTest::newRow("dialog cancelled") << "two.bmp" << 8 << -1 << "" << true << ""
                                      << "";
    // A second picture 9 pixels wide against the 8-wide secret is refused with a message, and no
    // set is written.
    QTest::newRow("second of another size") << "wide.bmp" << 9 << 0 << "" << true << ""
                                            << "Cannot split: the second secret ";
}

// Encrypt -> Second secret: the picture, the transform, the warning, and the
// split the command line makes, into the set's folder.
void EncryptTest::secondSecretThroughTheMenu() {
    QFETCH(QString, secondName);
    QFETCH(int, secondWidth);
    QFETCH(int, transform);
    QFETCH(QString, shift);
    QFETCH(bool, goOn);
    QFETCH(QString, reveal);
    QFETCH(QString, shown);
    GuiWorkspace ws;
    OpenSecret(ws);
    ws.ui.fileAnswers.push_back(
        WriteBitmap(ws.Path(secondName), secondWidth, 6, [](int r, int) { return r < 3; }));
    // The script captures the fetched values by reference. It runs during trigger(), inside this
    // scope.
    ws.ui.dialogScripts.push_back([&](QDialog& dialog) {
        if (transform < 0)
            return; // left open: Escape
        dialog.findChild<QComboBox*>(QString::number(CRevealDialog::kTransformId))
            ->setCurrentIndex(transform);
        // The shift "-2,1" splits at the comma: section 0 gives "-2" for x, and the rest gives "1"
        // for y.
        if (!shift.isEmpty()) {
            SetEditText(dialog, QString::number(CRevealDialog::kShiftXId),
                        shift.section(',', 0, 0));
            SetEditText(dialog, QString::number(CRevealDialog::kShiftYId), shift.section(',', 1));
        }
        PressOk(dialog);
    });
    // False ends the run at the half-contrast question, before anything is written.
    ws.ui.goOnAnswers.push_back(goOn);
    // The command is found among the menu bar's actions by its numeric object name.
    QAction* command =
        ws.frame.menuBar()->findChild<QAction*>(QString::number(CShareFrame::kSecondSecretId));
    QVERIFY(command != nullptr);
    command->trigger();
    // The half-contrast question is asked only once the transform dialog was accepted.
    if (transform >= 0) {
        QCOMPARE(ws.ui.questions.size(), std::size_t{1});
        QVERIFY(ws.ui.questions[0].text.contains("half the contrast"));
    }
    // A message appears only for a completion or a refusal; Stop and a cancelled dialog end
    // silently.
    QCOMPARE(ws.ui.messages.empty(), shown.isEmpty());
    if (!shown.isEmpty())
        QVERIFY2(ws.ui.messages[0].text.startsWith(shown), qPrintable(ws.ui.messages[0].text));
    QCOMPARE(ws.Exists("capa1.bmp"), !reveal.isEmpty());
    if (reveal.isEmpty())
        return;
    const QByteArray description = ReadFileBytesOf(ws.Path("lumisplit-set.json"));
    // The description's JSON must record the transform and the (2,2) scheme of the workspace's
    // defaults.
    QVERIFY(description.contains("\"reveal\": \"" + reveal.toUtf8() + "\""));
    QVERIFY(description.contains("\"scheme\": \"2-2\""));
}

QTEST_MAIN(EncryptTest)
#include "EncryptTest.moc"
