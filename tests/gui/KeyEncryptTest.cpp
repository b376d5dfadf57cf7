// Encrypt -> With an existing share as key: the key's file and its place
// asked for, the warning with the use count asked before anything is made,
// the key kept as its share, and a key the scheme cannot take refused.

#include "GuiWorkspace.h"
#include "jobs/KeyUse.h"
#include "shares/Shares.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QTest>

using namespace lumisplit;
using namespace lumisplit::test;

namespace {

const QString kDoneCaption = QStringLiteral("Encriptación Realizada");

bool SecretBlack(int r, int c) {
    return (r * 3 + c) % 4 == 0;
}

bool KeyBlack(int r, int c) {
    return (r * 5 + c * 7) % 3 == 0;
}

// Opens an 8 x 6 secret in the workspace's folder.
void OpenSecret(GuiWorkspace& ws) {
    ws.ui.fileAnswers.push_back(WriteBitmap(ws.Path("secret.bmp"), 8, 6, SecretBlack));
    ws.frame.OnOpenSecretImage();
}

// Chooses the key's place in the count dialog and presses OK.
ScriptedInteraction::DialogScript KeyPlace(int participant) {
    return [participant](QDialog& dialog) {
        auto& input = dynamic_cast<QInputDialog&>(dialog);
        input.setIntValue(participant);
        input.accept();
    };
}

// The menu command as the menu bar runs it.
void TriggerEncryptWithKey(GuiWorkspace& ws) {
    auto* action = ws.frame.findChild<QAction*>(QString::number(CShareFrame::kEncryptWithKeyId));
    QVERIFY(action != nullptr);
    QCOMPARE(action->text(), QStringLiteral("With an existing share as &key..."));
    action->trigger();
}

bool AnyShareFile(const GuiWorkspace& ws) {
    for (int i = 0; i < 9; ++i)
        if (ws.Exists(QString::fromStdString(ShareName(i))))
            return true;
    return false;
}

} // namespace

class KeyEncryptTest : public QObject {
    Q_OBJECT
private slots:
    void keepsTheKeyAsTheChosenShare();
    void stoppingAtTheWarningWritesNothing();
    void aKeyOfAnotherSizeIsRefusedWithItsReason();
};

void KeyEncryptTest::keepsTheKeyAsTheChosenShare() {
    GuiWorkspace ws;
    OpenSecret(ws);
    QDir().mkpath(ws.Path("keys"));
    const QString key = WriteBitmap(ws.Path("keys/key.bmp"), 8, 6, KeyBlack);
    const QByteArray keyBytes = [&] {
        QFile file(key);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ws.ui.fileAnswers.push_back(key);
    ws.ui.dialogScripts.push_back(KeyPlace(2));
    TriggerEncryptWithKey(ws);

    QCOMPARE(ws.ui.questions.size(), std::size_t{1});
    QCOMPARE(ws.ui.questions[0].text,
             QString::fromUtf8(jobs::kKeyReuseWarning) +
                 QStringLiteral("\n\nThis will be use 1 of this key.\n\nEncrypt all the same?"));
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QCOMPARE(ws.ui.messages[0].caption, kDoneCaption);
    const CBmpImage kept = ReadBitmap(ws.Path("capa2.bmp"));
    const CBmpImage original = ReadBitmap(key);
    QCOMPARE(kept.Width(), 8);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 8; ++c)
            QCOMPARE(kept.GetPixelBW(r, c), original.GetPixelBW(r, c));
    QFile uses(key + QStringLiteral(".uses"));
    QVERIFY(uses.open(QIODevice::ReadOnly));
    QCOMPARE(uses.readAll(), QByteArray("1\n"));
    QFile again(key);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), keyBytes);

    // A second use, of the secret again (a share is shown now), says so.
    ws.frame.ImageSelector().setCurrentIndex(0);
    ws.ui.fileAnswers.push_back(key);
    ws.ui.dialogScripts.push_back(KeyPlace(1));
    TriggerEncryptWithKey(ws);
    QCOMPARE(ws.ui.questions.size(), std::size_t{2});
    QVERIFY(ws.ui.questions[1].text.contains(QStringLiteral("This will be use 2 of this key.")));
}

void KeyEncryptTest::stoppingAtTheWarningWritesNothing() {
    GuiWorkspace ws;
    OpenSecret(ws);
    const QString key = WriteBitmap(ws.Path("key.bmp"), 8, 6, KeyBlack);
    ws.ui.fileAnswers.push_back(key);
    ws.ui.dialogScripts.push_back(KeyPlace(1));
    ws.ui.goOnAnswers.push_back(false);
    TriggerEncryptWithKey(ws);
    QCOMPARE(ws.ui.questions.size(), std::size_t{1});
    QVERIFY(!AnyShareFile(ws));
    QVERIFY(!ws.Exists(QStringLiteral("key.bmp.uses")));

    // Cancelled at the file or the place: not even the question.
    ws.ui.fileAnswers.push_back(std::nullopt);
    TriggerEncryptWithKey(ws);
    ws.ui.fileAnswers.push_back(key);
    TriggerEncryptWithKey(ws); // no script: the count dialog ends as Escape
    QCOMPARE(ws.ui.questions.size(), std::size_t{1});
    QVERIFY(!AnyShareFile(ws));
}

void KeyEncryptTest::aKeyOfAnotherSizeIsRefusedWithItsReason() {
    GuiWorkspace ws;
    OpenSecret(ws);
    const QString key = WriteBitmap(ws.Path("key.bmp"), 9, 6, KeyBlack);
    ws.ui.fileAnswers.push_back(key);
    ws.ui.dialogScripts.push_back(KeyPlace(1));
    TriggerEncryptWithKey(ws);
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QVERIFY2(ws.ui.messages[0].text.contains(key) &&
                 ws.ui.messages[0].text.contains(QStringLiteral("it is 9 x 6 pixels")),
             qPrintable(ws.ui.messages[0].text));
    QVERIFY(!AnyShareFile(ws));
    QVERIFY(!ws.Exists(QStringLiteral("key.bmp.uses")));
}

QTEST_MAIN(KeyEncryptTest)
#include "KeyEncryptTest.moc"
