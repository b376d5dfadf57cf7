// What the front dialog opens speaks Spanish when asked, and English (as the
// main window's side always did) by default: the failure texts with their
// particulars, the messages that show them, a job's questions and steps, and
// the answers of a go-on-or-stop question.

#include "ScriptedInteraction.h"
#include "princip/DesktopHost.h"
#include "shell/FaultMessage.h"
#include "shell/QtInteraction.h"
#include "shell/SpanishFailures.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <optional>
#include <set>

using namespace lumisplit;
using namespace lumisplit::test;

namespace {

// The places {0}, {1}, ... a text names.
std::set<int> PlacesOf(const std::string& text) {
    // Collects the indexes written as a single digit in braces: "Cannot open {0}: {1}" gives {0,
    // 1}. An index written twice counts once, and a two-digit place such as "{10}" is not matched.
    std::set<int> places;
    static const QRegularExpression place(QStringLiteral("\\{(\\d)\\}"));
    for (const auto& match : place.globalMatch(QString::fromStdString(text)))
        places.insert(match.captured(1).toInt());
    return places;
}

// True when the text has two word characters in a row. A text made only of places and signs, such
// as "{0}", has none, so it may read the same in both languages.
bool HasWords(const std::string& text) {
    return QString::fromStdString(text).contains(QRegularExpression(QStringLiteral("\\w\\w")));
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    void everyFailureHasItsSpanishTwin();
    void spanishTextsTakeTheirParticulars_data();
    void spanishTextsTakeTheirParticulars();
    void faultMessagesSpeakTheLanguageAsked_data();
    void faultMessagesSpeakTheLanguageAsked();
    void desktopHostAsksAndNamesStepsInItsLanguage_data();
    void desktopHostAsksAndNamesStepsInItsLanguage();
    void goOnQuestionNamesItsAnswersInItsLanguage_data();
    void goOnQuestionNamesItsAnswersInItsLanguage();
};

// Walks every code from 0 through kLast by casting each int to Failure. For each code, a text is
// empty in Spanish exactly when it is empty in English, and it names the same places. A text with
// words must also differ from its English one, so an untranslated text fails here.
void LanguageTest::everyFailureHasItsSpanishTwin() {
    for (int i = 0; i <= static_cast<int>(Failure::kLast); ++i) {
        const auto code = static_cast<Failure>(i);
        // Without particulars the texts come back with their places as written.
        const std::string english = FailureText(code);
        const std::string spanish = SpanishFailureText(code);
        // Names the code and its Spanish text in any failure report, so the failing entry can be
        // found without a debugger.
        const QByteArray what = "code " + QByteArray::number(i) + ": " + spanish.c_str();
        QVERIFY2(spanish.empty() == english.empty(), what.constData());
        // Only texts with words must change; a text of bare places may rightly read the same in
        // both languages.
        if (HasWords(english))
            QVERIFY2(spanish != english, what.constData());
        QVERIFY2(PlacesOf(spanish) == PlacesOf(english), what.constData());
    }
}

// Each row gives a code, its particulars in the order {0}, {1}, ..., and the whole Spanish text
// they must make. In the second row, "2" fills {0} twice ("2 x 2") and "1" and "3" give "1 x 3".
// In the third row, k = 5 ({2}) is written before n = 3 ({1}), so the Spanish order of the places
// need not follow the order of the particulars.
void LanguageTest::spanishTextsTakeTheirParticulars_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("particulars");
    QTest::addColumn<QString>("text");
    QTest::newRow("file and the system's reason")
        << int(Failure::kBmpCannotOpen) << QStringList{"a.bmp", "Permission denied"}
        << "ERROR: No se puede abrir a.bmp: Permission denied";
    QTest::newRow("a place named twice")
        << int(Failure::kSplitSecretBelowBlock) << QStringList{"2", "1", "3"}
        << "No se puede encriptar: el muestreo de píxeles lee la imagen secreta en bloques de 2 x "
           "2 píxeles, pero la imagen secreta mide 1 x 3.";
    QTest::newRow("places out of order")
        << int(Failure::kDescriptionThreshold) << QStringList{"set.json", "3", "5"}
        << "Se rechaza la descripción del juego de capas set.json: su umbral k = 5 no está entre "
           "2 y n = 3.";
}

void LanguageTest::spanishTextsTakeTheirParticulars() {
    QFETCH(int, code);
    QFETCH(QStringList, particulars);
    QFETCH(QString, text);
    std::vector<std::string> given;
    for (const QString& particular : particulars)
        given.push_back(particular.toStdString());
    // The fault carries the code and its particulars as strings, in the order the rows list them.
    const Fault fault{static_cast<Failure>(code), given};
    QCOMPARE(QString::fromStdString(SpanishText(fault)), text);
    // FaultText in Spanish must agree with SpanishText, and in English with the fault's own Text,
    // so both paths render the same.
    QCOMPARE(FaultText(fault, Language::kSpanish), text);
    QCOMPARE(FaultText(fault, Language::kEnglish), QString::fromStdString(fault.Text()));
}

void LanguageTest::faultMessagesSpeakTheLanguageAsked_data() {
    QTest::addColumn<bool>("spanish"); // false: no language passed
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("English by default")
        << false
        << QStringList{"ERROR: Cannot read a.bmp: the file cannot be read",
                       "Note: a share set whose writing was interrupted in out has been completed; "
                       "its shares are all the new ones.",
                       "ERROR: Layer 2 cannot be read."};
    QTest::newRow("Spanish when asked")
        << true
        << QStringList{"ERROR: No se puede leer a.bmp: el archivo no se puede leer",
                       "Nota: se ha completado un juego de capas cuya escritura se interrumpió en "
                       "out; todas sus capas son las nuevas.",
                       "ERROR: No se puede leer la capa 2."};
}

// Builds one refused outcome and one job end holding one note and two failures, then shows them in
// the language of the row. Three messages are expected, in this order: the refusal, the note, then
// the failure of layer 2. The kStopped failure adds none. Every message carries kApplicationName
// as its caption whichever language is used, while the "ERROR:" prefix stays in the Spanish texts.
void LanguageTest::faultMessagesSpeakTheLanguageAsked() {
    QFETCH(bool, spanish);
    QFETCH(QStringList, texts);
    // Records each message and question instead of showing it, so the test reads them back from
    // ui.messages.
    ScriptedInteraction ui;
    const Outcome refused = MakeFault(Failure::kBmpCannotRead, {"a.bmp"});
    jobs::JobEnd end;
    end.notes.push_back(MakeFault(Failure::kShareSetCompleted, {"out"}));
    end.failures.push_back(MakeFault(Failure::kStackLayerMissing, {"2"}));
    end.failures.push_back(MakeFault(Failure::kStopped)); // a stop shows nothing in either
    if (spanish) {
        // ShownIfRefused reports true here because the outcome is a fault, which it shows.
        QVERIFY(ShownIfRefused(ui, nullptr, refused, Language::kSpanish));
        ShowJobEnd(ui, nullptr, end, Language::kSpanish);
    } else {
        QVERIFY(ShownIfRefused(ui, nullptr, refused));
        ShowJobEnd(ui, nullptr, end);
    }

    QStringList shown;
    for (const ScriptedInteraction::Message& message : ui.messages) {
        shown << message.text;
        QCOMPARE(message.caption, QString(kApplicationName));
    }
    QCOMPARE(shown, texts);
}

void LanguageTest::desktopHostAsksAndNamesStepsInItsLanguage_data() {
    QTest::addColumn<bool>("spanish"); // false: no language passed
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("language"); // of the progress dialog and the questions' answers
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("questions");
    QTest::newRow("English by default")
        << false
        << QStringList{"Building the basis matrices...", "Encrypting...", "Writing the shares...",
                       "Combining..."}
        << int(Language::kEnglish) << "Encrypt SI"
        << QStringList{"The stacked shares will hardly show the secret: over its black, a "
                       "qualified group sees only 1 in 16 subpixels darker than over its white "
                       "(pixel expansion m = 16).\n\nEncrypt all the same?",
                       "The 4 shares will take 216 MB on disk (54.1 MB each).\n\nEncrypt all the "
                       "same?"};
    QTest::newRow("Spanish when asked")
        << true
        << QStringList{"Construyendo las matrices base...", "Encriptando...",
                       "Escribiendo las capas...", "Combinando..."}
        << int(Language::kSpanish) << "Encriptar"
        << QStringList{"Las capas combinadas apenas dejarán ver el secreto: sobre su negro, un "
                       "grupo cualificado solo ve 1 de cada 16 subpíxeles más oscuro que sobre su "
                       "blanco (expansión de píxel m = 16).\n\n¿Encriptar de todos modos?",
                       "Las 4 capas ocuparán 216 MB en disco (54,1 MB cada una).\n\n¿Encriptar de "
                       "todos modos?"};
}

// Runs four steps and asks two go-on questions through a desktop host. The steps must be named,
// and the questions worded and captioned, in the host's language, which is English when none is
// passed. The host sits in an optional because the two languages construct it with different
// arguments; the Spanish one gets an empty CoverChooser.
void LanguageTest::desktopHostAsksAndNamesStepsInItsLanguage() {
    QFETCH(bool, spanish);
    QFETCH(QStringList, steps);
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QStringList, questions);
    ScriptedInteraction ui;
    std::optional<CDesktopHost> host;
    if (spanish)
        host.emplace(ui, nullptr, CDesktopHost::CoverChooser{}, Language::kSpanish);
    else
        host.emplace(ui, nullptr);
    std::vector<Language> spoken;
    // One script per step; each records the language that step's running work reports, so every
    // step is checked, not only the first.
    for (int i = 0; i < steps.size(); ++i)
        ui.workScripts.push_back(
            [&spoken](CRunningWork& work) { spoken.push_back(work.SpokenLanguage()); });
    for (const jobs::Step step : {jobs::Step::kBuildBasis, jobs::Step::kMakeShares,
                                  jobs::Step::kWriteShares, jobs::Step::kStack})
        host->RunStep(step, [](const Progress&) {});
    // Sizes as in a share set of four shares of 20800 x 20800 pixels.
    QVERIFY(host->GoOn({.kind = jobs::SplitQuestion::Kind::kLowContrast,
                        .method = kSquareSubpixelExpansion,
                        .shares = 2,
                        .m = 16,
                        .contrastSubpixels = 1}));
    // 216320248 bytes is 4 shares of 54,080,062 bytes (2600-byte rows times 20800 rows plus 62
    // header bytes). That is shown as 216 MB in all and 54.1 MB each, or "54,1" in Spanish.
    QVERIFY(host->GoOn(
        {.kind = jobs::SplitQuestion::Kind::kLargeSet, .shares = 4, .bytes = 216320248}));

    QCOMPARE(ui.workSteps, steps);
    // Each of the four steps must have reported the row's language.
    QCOMPARE(spoken, std::vector<Language>(steps.size(), static_cast<Language>(language)));
    QStringList asked;
    for (const ScriptedInteraction::Message& question : ui.questions) {
        asked << question.text;
        QCOMPARE(question.caption, caption);
        QCOMPARE(question.language, static_cast<Language>(language));
    }
    QCOMPARE(asked, questions);
}

void LanguageTest::goOnQuestionNamesItsAnswersInItsLanguage_data() {
    QTest::addColumn<bool>("spanish"); // false: no language passed
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("English by default") << false << QStringList{"&Go on", "&Stop"};
    QTest::newRow("Spanish when asked") << true << QStringList{"&Continuar", "&Detener"};
}

// A timer checks every 20 ms for the active modal message box. The first time it finds one, it
// records the box's button texts and presses Escape. The timer starts before AskGoOn because the
// box can only be reached while it shows, from within its own event loop. Escape must mean stop,
// so AskGoOn returns false. The "&" in each answer marks the key of its Qt mnemonic.
void LanguageTest::goOnQuestionNamesItsAnswersInItsLanguage() {
    QFETCH(bool, spanish);
    QFETCH(QStringList, answers);
    QStringList shown;
    QTimer lookout;
    connect(&lookout, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The shown list being non-empty means the box was already read, so the timer reads and
        // escapes it only once.
        if (box == nullptr || !shown.isEmpty())
            return;
        for (QAbstractButton* button : box->buttons())
            shown << button->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    lookout.start(20);
    CQtInteraction interaction;
    const bool goOn = spanish ? interaction.AskGoOn(nullptr, "?", "lumisplit", Language::kSpanish)
                              : interaction.AskGoOn(nullptr, "?", "lumisplit");
    QVERIFY(!goOn); // Escape stops
    // Both lists are sorted, so the comparison holds whatever order buttons() returns them in.
    shown.sort();
    answers.sort();
    QCOMPARE(shown, answers);
}

// QTEST_MAIN builds the QApplication that the modal boxes and dialogs these tests wait on need.
QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
