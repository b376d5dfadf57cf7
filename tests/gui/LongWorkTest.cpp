// Long work of the commands on a helper thread: Cancel at every step leaves
// the workspace and the folder as they were, no command starts while one
// runs, the questions before an encryption that may waste the user's time
// carry their figures, and the progress dialog itself waits for the work to
// end after a Cancel.

#include "GuiWorkspace.h"
#include "shell/Interaction.h"
#include "shell/SchemeBar.h"
#include "shell/WorkDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>

using namespace lumisplit;
using namespace lumisplit::test;

namespace {

// English step names as ScriptedInteraction records them in workSteps. They are compared in order,
// one per step that started.
const QString kBuilding = QStringLiteral("Building the basis matrices...");
const QString kEncrypting = QStringLiteral("Encrypting...");
const QString kWriting = QStringLiteral("Writing the shares...");
const QString kCombining = QStringLiteral("Combining...");

// Writes a width x height bitmap whose pixels with (r + c) % 3 == 0 are set. It queues the path as
// the answer to the next file dialog and runs the Open command, so the secret becomes the open
// image. It returns the path.
QString OpenSecret(GuiWorkspace& ws, int width = 8, int height = 6) {
    const QString path = WriteBitmap(ws.Path("secret.bmp"), width, height,
                                     [](int r, int c) { return (r + c) % 3 == 0; });
    ws.ui.fileAnswers.push_back(path);
    ws.frame.OnOpenSecretImage();
    return path;
}

// Gives the whole file, or an empty array when it cannot be opened, so a vanished file and an
// empty one compare alike.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lists the workspace's files by name, hidden ones included. Any file left behind, hidden or not,
// therefore makes two listings differ.
QStringList FolderEntries(const GuiWorkspace& ws) {
    return QDir(ws.Folder())
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A work script that does nothing, so its step runs to its end.
void LetRun(CRunningWork&) {}

// Work that ends only once it was asked to stop.
class StopOnlyWork final : public CRunningWork {
public:
    void Start() override {}
    QString Step() const override { return kEncrypting; }
    int Permille() const override { return 0; }
    bool Finished() const override { return cancelled.load(); }
    void Cancel() override { cancelled.store(true); }
    void WaitUntilFinished() override {}
    Language SpokenLanguage() const override { return language; }
    std::atomic<bool> cancelled{false};
    Language language = Language::kEnglish;
};

} // namespace

class LongWorkTest : public QObject {
    Q_OBJECT
private slots:
    void cancelledEncryptLeavesEverythingAsItWas_data();
    void cancelledEncryptLeavesEverythingAsItWas();
    void cancelledCombineWritesNoResult();
    void noCommandStartsWhileOneRuns();
    void questionsBeforeEncryptingCarryTheFigures_data();
    void questionsBeforeEncryptingCarryTheFigures();
    void successNamesTheSharesAndTheOlderOnes();
    void progressDialogWaitsForTheWorkAfterCancel();
    void progressDialogSpeaksTheWorksLanguage_data();
    void progressDialogSpeaksTheWorksLanguage();
};

// cancelledStep is how many steps are let run before the next one is cancelled. steps lists every
// step that started, ending with the cancelled one. For example, 2 queues LetRun twice and then
// CancelWork, giving Building, Encrypting, Writing.
void LongWorkTest::cancelledEncryptLeavesEverythingAsItWas_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("cancelledStep");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("building the basis") << int(kRandomBasisColumn) << 0 << QStringList{kBuilding};
    // Random column makes the shares as it writes them, a band of rows at a time.
    QTest::newRow("making and writing by bands")
        << int(kRandomBasisColumn) << 1 << QStringList{kBuilding, kEncrypting};
    // An expansion method makes the shares whole, then writes them.
    QTest::newRow("making the shares whole")
        << int(kSquareSubpixelExpansion) << 1 << QStringList{kBuilding, kEncrypting};
    QTest::newRow("writing the shares")
        << int(kSquareSubpixelExpansion) << 2 << QStringList{kBuilding, kEncrypting, kWriting};
}

// An older capa1.bmp is written before the secret is opened, so a cancel that wrote or replaced a
// share would show in the listing or in its bytes. After the cancel, the folder, that file, the
// single open image and the current path must all be as they were.
void LongWorkTest::cancelledEncryptLeavesEverythingAsItWas() {
    QFETCH(int, method);
    QFETCH(int, cancelledStep);
    QFETCH(QStringList, steps);
    GuiWorkspace ws;
    const QString older =
        WriteBitmap(ws.Path("capa1.bmp"), 3, 3, [](int r, int) { return r == 0; });
    const QByteArray olderBytes = Bytes(older);
    const QString secret = OpenSecret(ws);
    const QStringList before = FolderEntries(ws);
    ws.frame.SetThresholdScheme(3, 2);
    ws.frame.SchemeBar().m_nMethod = static_cast<Method>(method);
    // Scripts are used one per step in order, so the CancelWork queued last falls on step
    // cancelledStep.
    for (int i = 0; i < cancelledStep; ++i)
        ws.ui.workScripts.push_back(LetRun);
    ws.ui.workScripts.push_back(CancelWork);
    ws.frame.OnEncrypt();

    QCOMPARE(ws.ui.workSteps, steps);
    QVERIFY(ws.ui.messages.empty()); // a cancel is no failure, and nothing was done
    QCOMPARE(FolderEntries(ws), before);
    QCOMPARE(Bytes(older), olderBytes);
    QCOMPARE(ws.frame.ImageCount(), 1);
    QCOMPARE(ws.frame.CurrentImagePath(), secret.toStdString());

    // The program goes on: the next Encrypt runs to its end.
    ws.frame.OnEncrypt();
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QCOMPARE(ws.ui.messages[0].caption, QString("Encriptación Realizada"));
}

// Queues the two shares as file answers and fills the dialog, then cancels the single Combining
// step. There must be no resultado.bmp, no message, no open image and no started viewer.
void LongWorkTest::cancelledCombineWritesNoResult() {
    GuiWorkspace ws;
    const QString one = WriteBitmap(ws.Path("one.bmp"), 4, 3, [](int, int c) { return c == 0; });
    const QString two = WriteBitmap(ws.Path("two.bmp"), 4, 3, [](int r, int) { return r == 0; });
    ws.ui.fileAnswers = {one, two};
    ws.ui.dialogScripts.push_back(FillAndOk({{"2021", "2"}}));
    ws.ui.workScripts.push_back(CancelWork);
    ws.frame.OnCombineShares();

    QCOMPARE(ws.ui.workSteps, QStringList{kCombining});
    QVERIFY(!ws.Exists("resultado.bmp"));
    QVERIFY(ws.ui.messages.empty());
    QCOMPARE(ws.frame.ImageCount(), 0);
    QVERIFY(ws.ui.starts.empty()); // no viewer for a combine that was not made
}

// While the second step runs, the script tries every command and a change in the image selector.
// None of them may open a file dialog or a dialog, and the encryption still ends with its one
// success message. tried == 1 proves the script ran once. The count of file dialogs is taken
// first, so only those opened during the run would change it.
void LongWorkTest::noCommandStartsWhileOneRuns() {
    GuiWorkspace ws;
    OpenSecret(ws);
    const QString other = WriteBitmap(ws.Path("other.bmp"), 8, 6, [](int, int) { return true; });
    ws.frame.RegisterImageName(other, "other.bmp");
    const std::size_t fileDialogs = ws.ui.fileDialogs.size();
    int tried = 0;
    ws.ui.workScripts.push_back(LetRun);
    ws.ui.workScripts.push_back([&](CRunningWork&) {
        ws.frame.OnEncrypt();
        ws.frame.EncryptSecret({nullptr, Language::kSpanish});
        ws.frame.OnCombineShares();
        ws.frame.OnOpenSecretImage();
        // The user picks another image in the selector meanwhile.
        ws.frame.ImageSelector().setCurrentIndex(1);
        emit ws.frame.ImageSelector().activated(1);
        ++tried;
    });
    ws.frame.OnEncrypt();

    QCOMPARE(tried, 1);
    // Random column makes and writes the shares in one step, by bands.
    QCOMPARE(ws.ui.workSteps, (QStringList{kBuilding, kEncrypting}));
    QCOMPARE(ws.ui.fileDialogs.size(), fileDialogs);
    QVERIFY(ws.ui.dialogTitles.isEmpty());
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QCOMPARE(ws.ui.messages[0].caption, QString("Encriptación Realizada"));
    QCOMPARE(ws.frame.ImageCount(), 4);
    // The run ends on capa1.bmp, not on other.bmp picked in the selector during the run.
    QCOMPARE(ws.frame.CurrentImagePath(), std::string("capa1.bmp"));
}

// figures are the substrings the single question must contain; an empty list means no question may
// be asked. In both (n,n) rows the figure is 2 to the power n - 1: 16 for n = 5 and 256 for n = 9.
// For the last row, 20800 pixels make 2600 bytes per row, so a share is 2600 x 20800 + 62 =
// 54,080,062 bytes, and four make 216,320,248, shown as 216 MB.
void LongWorkTest::questionsBeforeEncryptingCarryTheFigures_data() {
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("side"); // of the square secret
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<QStringList>("figures"); // in the question; none: no question
    QTest::newRow("(2,2): clear and small, no question")
        << int{kScheme22} << 2 << int{kRandomBasisColumn} << 8 << true << QStringList{};
    QTest::newRow("(n,n) n=5: 1 in 16, go on")
        << int{kSchemeNN} << 5 << int{kRandomBasisColumn} << 8 << true
        << QStringList{"1 in 16 subpixels", "basis matrices of 16 columns"};
    QTest::newRow("(n,n) n=9: 1 in 256, stop")
        << int{kSchemeNN} << 9 << int{kRandomBasisColumn} << 8 << false
        << QStringList{"1 in 256 subpixels", "basis matrices of 256 columns"};
    // Four shares of 20800 x 20800 pixels: rows of 2600 bytes, 62 header bytes.
    QTest::newRow("(n,n) n=4 square expansion of 2600 x 2600: 216 MB, stop")
        << int{kSchemeNN} << 4 << int{kSquareSubpixelExpansion} << 2600 << false
        << QStringList{"The 4 shares will take 216 MB on disk (54.1 MB each)"};
}

// Sets the scheme bar directly with threshold equal to n and queues the answer to the question.
// After a stop there is no capa1.bmp and no message. Only the basis step has run, so the question
// comes after the basis is built and before any share is made.
void LongWorkTest::questionsBeforeEncryptingCarryTheFigures() {
    QFETCH(int, scheme);
    QFETCH(int, n);
    QFETCH(int, method);
    QFETCH(int, side);
    QFETCH(bool, goOn);
    QFETCH(QStringList, figures);
    GuiWorkspace ws;
    OpenSecret(ws, side, side);
    CSchemeBar& bar = ws.frame.SchemeBar();
    bar.m_nScheme = static_cast<Scheme>(scheme);
    bar.m_nParticipants = n;
    bar.m_nThreshold = n;
    bar.m_nMethod = static_cast<Method>(method);
    ws.ui.goOnAnswers.push_back(goOn);
    ws.frame.OnEncrypt();

    QCOMPARE(ws.ui.questions.size(), std::size_t{figures.isEmpty() ? 0u : 1u});
    for (const QString& figure : figures)
        QVERIFY2(ws.ui.questions[0].text.contains(figure), qPrintable(ws.ui.questions[0].text));
    QCOMPARE(ws.Exists("capa1.bmp"), goOn);
    QCOMPARE(ws.ui.messages.size(), std::size_t{goOn ? 1u : 0u});
    if (!goOn) {
        QCOMPARE(ws.ui.workSteps, QStringList{kBuilding}); // stopped before the shares
        QCOMPARE(ws.frame.ImageCount(), 1);
    }
}

// capa3.bmp and capa5.bmp exist before a three-share encryption. The message's first four lines
// are fixed. The lines after them name the three shares in the canonical, native-separated folder
// and list capa5.bmp as an older file, but not capa3.bmp, which the new set writes over.
void LongWorkTest::successNamesTheSharesAndTheOlderOnes() {
    GuiWorkspace ws;
    for (const char* name : {"capa3.bmp", "capa5.bmp"})
        WriteBitmap(ws.Path(name), 2, 2, [](int, int) { return true; });
    OpenSecret(ws);
    ws.frame.SetThresholdScheme(3, 2);
    ws.frame.OnEncrypt();

    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    const QStringList lines = ws.ui.messages[0].text.split('\n');
    QCOMPARE(lines.mid(0, 4),
             (QStringList{"Imagen ENCRIPTADA", "Las imagenes han sido almacenadas",
                          "con los nombres:", "capa1.bmp, capa2.bmp,.., capan.bmp"}));
    QVERIFY(lines.mid(4).join('\n').contains(
        "3 capas en " + QDir::toNativeSeparators(QDir(ws.Folder()).canonicalPath())));
    QVERIFY2(!lines.mid(4).join('\n').contains("capa3.bmp"), "capa3.bmp is of the new set");
    QVERIFY(lines.mid(4).join('\n').contains("capa5.bmp"));
    QVERIFY(ws.Exists("capa5.bmp")); // the user's files stay
}

// A timer sends Escape once to the modal work dialog. Wait can only return once the work reports
// Finished, which StopOnlyWork does only after Cancel. Its return therefore proves that Escape
// cancelled the work, that the dialog waited for the end, and that it then hid itself.
void LongWorkTest::progressDialogWaitsForTheWorkAfterCancel() {
    StopOnlyWork work;
    bool pressed = false;
    QTimer lookout;
    connect(&lookout, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CWorkDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || pressed)
            return;
        pressed = true;
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    lookout.start(20);
    CWorkDialog dialog(work, nullptr);
    dialog.Wait();
    QVERIFY(pressed);
    QVERIFY(work.cancelled.load());
    QVERIFY(!dialog.isVisible());
}

void LongWorkTest::progressDialogSpeaksTheWorksLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("cancelling");
    QTest::newRow("English") << int(Language::kEnglish) << "Cancel"
                             << "Cancelling...";
    QTest::newRow("Spanish") << int(Language::kSpanish) << "Cancelar"
                             << "Cancelando...";
}

// Reads the push button's text before Escape and the label's text after it. The label must turn to
// the cancelling text in the work's language, not the frame's. findChild takes the first button
// and label the dialog holds.
void LongWorkTest::progressDialogSpeaksTheWorksLanguage() {
    QFETCH(int, language);
    QFETCH(QString, cancel);
    QFETCH(QString, cancelling);
    StopOnlyWork work;
    work.language = static_cast<Language>(language);
    QString button, afterCancel;
    QTimer lookout;
    connect(&lookout, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CWorkDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !button.isEmpty())
            return;
        button = dialog->findChild<QPushButton*>()->text();
        QTest::keyClick(dialog, Qt::Key_Escape);
        afterCancel = dialog->findChild<QLabel*>()->text();
    });
    lookout.start(20);
    CWorkDialog dialog(work, nullptr);
    dialog.Wait();
    QCOMPARE(button, cancel);
    QCOMPARE(afterCancel, cancelling);
}

// QTEST_MAIN builds the QApplication that CWorkDialog and the modal lookups need.
QTEST_MAIN(LongWorkTest)
#include "LongWorkTest.moc"
