// Choosing the access structure: the parameter dialogs, their checks, the
// subset list, the revert of the selector; and the Combine count dialog.

#include "GuiWorkspace.h"
#include "WindowFit.h"
#include "shell/CoalesceDialog.h"
#include "shell/MinQualSetDialog.h"
#include "shell/ParamDialogs.h"
#include "shell/SchemeBar.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

using namespace lumisplit;
using namespace lumisplit::test;

namespace {

using Script = ScriptedInteraction::DialogScript;

// Fills the edits and presses OK; a dialog that refuses stays open with the
// focus on the offending edit, which is noted before Escape ends it.
Script RefuseThenEscape(std::vector<std::pair<QString, QString>> edits, QString* focused) {
    // Refusal is judged by visibility alone: OK hides an accepted dialog, and the lambda then
    // returns before touching focused, so the caller's string keeps whatever it held before.
    return [edits = std::move(edits), focused](QDialog& dialog) {
        FillAndOk(edits)(dialog);
        if (!dialog.isVisible())
            return; // accepted
        // The focus is read before Escape, while the refused dialog is still shown; a null focus
        // widget leaves the string untouched.
        if (dialog.focusWidget() != nullptr)
            *focused = dialog.focusWidget()->objectName();
        PressEscape(dialog);
    };
}

// Selects the given zero-based lines of the subset list 3102, then presses OK. An empty vector
// presses OK with nothing selected. Each index must name an existing line, since item() is
// dereferenced as it stands.
Script SelectLines(std::vector<int> lines) {
    return [lines = std::move(lines)](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("3102");
        for (int line : lines)
            list->item(line)->setSelected(true);
        PressOk(dialog);
    };
}

// Cancel is the push button named 2, the same button the layout test below checks for its text and
// non-default state.
void PressCancel(QDialog& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>("2"), Qt::LeftButton);
}

// The object names of the controls Tab visits, in order from the first.
QStringList TabOrder(QDialog& dialog) {
    QStringList names;
    // Starts after the dialog in the focus chain and stops when the chain comes back round to the
    // dialog itself. Only controls that take Tab focus and are visible within the dialog count, so
    // labels and hidden widgets are left out.
    for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isVisibleTo(&dialog))
            names << w->objectName();
    return names;
}

using MakeDialog = std::function<std::unique_ptr<QDialog>(CInteraction&)>;

} // namespace

// Registering these types lets QTest data columns carry dialog scripts, dialog factories and
// membership tables.
Q_DECLARE_METATYPE(Script)
Q_DECLARE_METATYPE(MakeDialog)
Q_DECLARE_METATYPE(std::vector<std::vector<int>>)

class DialogTest : public QObject {
    Q_OBJECT
private slots:
    void schemeSelection_data();
    void schemeSelection();
    void parameterRefusals_data();
    void parameterRefusals();
    void generalStructure_data();
    void generalStructure();
    void subsetList_data();
    void subsetList();
    void methodSelectionChangesOnlyTheMethod();
    void coalesceCount_data();
    void coalesceCount();
    void editsTakeDigitsOnly();
    void everyDialogShowsItsTextsWholeAndCancels_data();
    void everyDialogShowsItsTextsWholeAndCancels();
};

// The columns give the selector entry chosen, the scripts for any dialog that opens, and the
// scheme, n and k that must hold afterwards. An accepted (2,n) dialog forces k to 2. An accepted
// (n,n) dialog forces k to n, e.g. n = 4 gives k = 4. Every Escape or Cancel row expects the old
// 3, 7 and 5.
void DialogTest::schemeSelection_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QList<Script>>("scripts");
    QTest::addColumn<QString>("title"); // of the dialog, empty when none opens
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("k");
    // Before each row: scheme 3 with n = 7 and k = 5.
    QTest::newRow("(2,2) without a dialog, k stays")
        << 0 << QList<Script>{} << QString() << 0 << 2 << 5;
    // The n edit is 3021, so typing 6 gives n = 6, and k becomes 2 whatever it was before.
    QTest::newRow("(2,n) OK") << 1 << QList<Script>{FillAndOk({{"3021", "6"}})}
                              << "(2,n)-threshold Visual Cryptography Scheme" << 1 << 6 << 2;
    QTest::newRow("(2,n) Escape reverts")
        << 1 << QList<Script>{PressEscape} << "(2,n)-threshold Visual Cryptography Scheme" << 3 << 7
        << 5;
    QTest::newRow("(n,n) OK sets k to n")
        << 2 << QList<Script>{FillAndOk({{"3021", "4"}})}
        << "(n,n)-threshold Visual Cryptography Scheme" << 2 << 4 << 4;
    QTest::newRow("(n,n) Escape reverts")
        << 2 << QList<Script>{PressEscape} << "(n,n)-threshold Visual Cryptography Scheme" << 3 << 7
        << 5;
    // Both edits are typed here: 3020 takes k and 3021 takes n.
    QTest::newRow("(k,n) OK") << 3 << QList<Script>{FillAndOk({{"3020", "3"}, {"3021", "9"}})}
                              << "(k,n)-threshold Visual Cryptography Scheme" << 3 << 9 << 3;
    // A new n is typed before Cancel, so the row shows that values typed into a cancelled dialog
    // never reach the bar.
    QTest::newRow("(n,n) Cancel reverts, typed values and all")
        << 2 << QList<Script>{[](QDialog& dialog) {
               SetEditText(dialog, "3021", "4");
               PressCancel(dialog);
           }}
        << "(n,n)-threshold Visual Cryptography Scheme" << 3 << 7 << 5;
    // Escape on the parameter dialog of the general structure ends it before the list dialog can
    // open, so only one title is recorded.
    QTest::newRow("general, Escape on n reverts")
        << 4 << QList<Script>{PressEscape} << "General Access Structure VCS" << 3 << 7 << 5;
}

void DialogTest::schemeSelection() {
    QFETCH(int, entry);
    QFETCH(QList<Script>, scripts);
    QFETCH(QString, title);
    QFETCH(int, scheme);
    QFETCH(int, n);
    QFETCH(int, k);
    GuiWorkspace ws;
    CSchemeBar& bar = ws.frame.SchemeBar();
    // The bar's fields and its selector are set separately so that index 3 matches scheme 3. This
    // setCurrentIndex runs before the spy exists and is not counted.
    bar.m_nScheme = kSchemeKN;
    bar.m_nParticipants = 7;
    bar.m_nThreshold = 5;
    bar.SchemeSelector().setCurrentIndex(3);
    QStringList proposed;
    for (const Script& script : scripts)
        ws.ui.dialogScripts.push_back([&proposed, script](QDialog& dialog) {
            for (auto* edit : dialog.findChildren<QLineEdit*>())
                proposed << edit->objectName() + "=" + edit->text();
            script(dialog);
        });

    QSignalSpy changes(&bar.SchemeSelector(), &QComboBox::currentIndexChanged);
    // Qt emits activated only for user choices, not for setCurrentIndex, so it is emitted by hand
    // to drive the bar's handler the way a click would.
    bar.SchemeSelector().setCurrentIndex(entry);
    emit bar.SchemeSelector().activated(entry);

    QCOMPARE(ws.ui.dialogTitles, title.isEmpty() ? QStringList{} : QStringList{title});
    if (!scripts.isEmpty()) // the dialog proposes the current values
        QVERIFY(proposed.contains("3021=7"));
    // Only the (k,n) dialog has the k edit 3020, and it must propose the current k of 5.
    if (entry == 3)
        QVERIFY(proposed.contains("3020=5"));
    QCOMPARE(bar.m_nScheme, scheme);
    QCOMPARE(bar.m_nParticipants, n);
    QCOMPARE(bar.m_nThreshold, k);
    QCOMPARE(bar.SchemeSelector().currentIndex(), scheme);
    // A revert puts the old entry back without another change notice.
    QCOMPARE(changes.count(), entry == 3 ? 0 : 1);
    QVERIFY(ws.ui.messages.empty());
}

// Rows give the typed k and n, the refusal text, and the edit that must hold the focus afterwards.
// A null k means the dialog has no k edit. n must lie from 2 to 9, and k from 2 up to the typed n,
// so n = 4 gives "between 2 and 4" for both k = 5 and k = 1.
void DialogTest::parameterRefusals_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    QTest::newRow("(k,n) k above n") << 3 << "5"
                                     << "4"
                                     << "Please enter an integer between 2 and 4."
                                     << "3020";
    // Both k = 5 and n = 10 are out of range, yet the message and the focus name n's edit 3021, so
    // n is judged first.
    QTest::newRow("(k,n) n checked before k") << 3 << "5"
                                              << "10"
                                              << "Please enter an integer between 2 and 9."
                                              << "3021";
    QTest::newRow("(k,n) k below 2") << 3 << "1"
                                     << "4"
                                     << "Please enter an integer between 2 and 4."
                                     << "3020";
    // An empty or non-numeric entry gets the plain integer message, with no range.
    QTest::newRow("(k,n) empty k") << 3 << ""
                                   << "4"
                                   << "Please enter an integer."
                                   << "3020";
    QTest::newRow("(2,n) n of 1") << 1 << QString() << "1"
                                  << "Please enter an integer between 2 and 9."
                                  << "3021";
    QTest::newRow("(n,n) not a number") << 2 << QString() << "x"
                                        << "Please enter an integer."
                                        << "3021";
    QTest::newRow("general n of 10") << 4 << QString() << "10"
                                     << "Please enter an integer between 2 and 9."
                                     << "3021";
}

void DialogTest::parameterRefusals() {
    QFETCH(int, entry);
    QFETCH(QString, k);
    QFETCH(QString, n);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    GuiWorkspace ws;
    CSchemeBar& bar = ws.frame.SchemeBar();
    std::vector<std::pair<QString, QString>> edits{{"3021", n}};
    // isNull, not isEmpty, tells the rows whose dialog has no k edit apart from the row that types
    // an empty k.
    if (!k.isNull())
        edits.emplace_back("3020", k);
    QString focusedId;
    ws.ui.dialogScripts.push_back(RefuseThenEscape(edits, &focusedId));
    bar.SchemeSelector().setCurrentIndex(entry);
    emit bar.SchemeSelector().activated(entry);

    // After the single refusal, Escape ends the dialog, so the bar must keep the workspace's
    // starting state: scheme 0 with n and k both 2.
    QCOMPARE(ws.ui.messages.size(), std::size_t{1});
    QCOMPARE(ws.ui.messages[0].text, message);
    QCOMPARE(focusedId, focused);
    QCOMPARE(ws.ui.dialogTitles.size(), 1); // the list dialog never opened
    QCOMPARE(bar.m_nScheme, 0);
    QCOMPARE(bar.m_nParticipants, 2);
    QCOMPARE(bar.m_nThreshold, 2);
    QCOMPARE(bar.SchemeSelector().currentIndex(), 0);
}

void DialogTest::generalStructure_data() {
    QTest::addColumn<QString>("n");
    QTest::addColumn<Script>("listScript");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("participants");
    QTest::addColumn<std::vector<std::vector<int>>>("table"); // empty: none set
    QTest::newRow("n=3, first and third lines")
        << "3" << SelectLines({0, 2}) << 4 << 3
        << std::vector<std::vector<int>>{{1, 1, 0}, {0, 1, 1}};
    QTest::newRow("OK without a selection gives an empty table")
        << "4" << SelectLines({}) << 4 << 4 << std::vector<std::vector<int>>{};
    QTest::newRow("by keyboard: the second line, then Enter") << "3" << Script([](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("3102");
        list->setFocus();
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return})
            QTest::keyClick(list, key);
    }) << 4 << 3 << std::vector<std::vector<int>>{{1, 0, 1}};
    // Escape on the list reverts the scheme to 0 and sets no table, yet n stays at the 5 accepted
    // in the first dialog.
    QTest::newRow("Escape on the list keeps the new n")
        << "5" << Script(PressEscape) << 0 << 5 << std::vector<std::vector<int>>{};
}

void DialogTest::generalStructure() {
    QFETCH(QString, n);
    QFETCH(Script, listScript);
    QFETCH(int, scheme);
    QFETCH(int, participants);
    QFETCH(std::vector<std::vector<int>>, table);
    GuiWorkspace ws;
    CSchemeBar& bar = ws.frame.SchemeBar();
    // Assigning the two scripts, rather than appending them: the first accepts the parameter
    // dialog with n, and the second drives the list dialog that opens next.
    ws.ui.dialogScripts = {FillAndOk({{"3021", n}}), listScript};
    bar.SchemeSelector().setCurrentIndex(4);
    emit bar.SchemeSelector().activated(4);

    QCOMPARE(ws.ui.dialogTitles,
             (QStringList{"General Access Structure VCS", "Choose the Minimal Qualified Sets"}));
    QCOMPARE(bar.m_nScheme, scheme);
    QCOMPARE(bar.SchemeSelector().currentIndex(), scheme);
    QCOMPARE(bar.m_nParticipants, participants);
    // A reverted scheme must leave no table at all, not an empty one.
    if (scheme != 4) {
        QVERIFY(!bar.m_pQualifiedSets.has_value());
        return;
    }
    QVERIFY(bar.m_pQualifiedSets.has_value());
    const CMatrix& sets = *bar.m_pQualifiedSets;
    // One table row per selected line and n columns, so OK with no selection still gives a table,
    // with zero rows.
    QCOMPARE(sets.GetRows(), static_cast<int>(table.size()));
    QCOMPARE(sets.GetCols(), participants);
    for (int r = 0; r < sets.GetRows(); ++r)
        for (int c = 0; c < participants; ++c)
            QCOMPARE(sets.GetAt(r, c), table[r][c]);
}

// The list holds every subset of at least two of the n participants, which is 2^n - n - 1 lines: n
// = 4 gives 16 - 4 - 1 = 11, and n = 9 gives 512 - 9 - 1 = 502. Lines count upward in binary with
// participant 1 as the lowest bit, skipping single participants, so for n = 4 "1 4 " (1001)
// follows "1 2 3 " (0111).
void DialogTest::subsetList_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("count");
    QTest::newRow("n=2") << 2 << QStringList{"1 2 "} << 1;
    QTest::newRow("n=3") << 3 << QStringList{"1 2 ", "1 3 ", "2 3 ", "1 2 3 "} << 4;
    QTest::newRow("n=4") << 4
                         << QStringList{"1 2 ",   "1 3 ", "2 3 ",   "1 2 3 ", "1 4 ",    "2 4 ",
                                        "1 2 4 ", "3 4 ", "1 3 4 ", "2 3 4 ", "1 2 3 4 "}
                         << 11;
    // For n = 9 no texts are listed; only the count and the agreement with the table are checked.
    QTest::newRow("n=9") << 9 << QStringList{} << 502;
}

void DialogTest::subsetList() {
    QFETCH(int, n);
    QFETCH(QStringList, lines);
    QFETCH(int, count);
    ScriptedInteraction ui;
    CMinQualSetDialog dialog(ui, n);
    QListWidget& list = dialog.SubsetList();
    QCOMPARE(list.count(), count);
    // In MultiSelection a click or Space toggles one line without clearing the others, so several
    // sets can be chosen.
    QCOMPARE(list.selectionMode(), QAbstractItemView::MultiSelection);
    QCOMPARE(dialog.m_pListedSets.GetRows(), count);
    for (int i = 0; i < count; ++i) {
        if (!lines.isEmpty())
            QCOMPARE(list.item(i)->text(), lines[i]);
        // Row i of the table is the membership of line i.
        QString fromTable;
        // Rebuilds the line text from row i of m_pListedSets: a set column j stands for
        // participant j + 1, followed by a space, so row {1,0,1} becomes "1 3 ".
        for (int j = 0; j < n; ++j)
            if (dialog.m_pListedSets.GetAt(i, j) != 0)
                fromTable += QString("%1 ").arg(j + 1);
        QCOMPARE(fromTable, list.item(i)->text());
    }
}

// Choosing a method opens no dialog and leaves the workspace's scheme at 0.
void DialogTest::methodSelectionChangesOnlyTheMethod() {
    GuiWorkspace ws;
    CSchemeBar& bar = ws.frame.SchemeBar();
    bar.MethodSelector().setCurrentIndex(6);
    emit bar.MethodSelector().activated(6);
    QCOMPARE(bar.m_nMethod, 6);
    QCOMPARE(bar.m_nScheme, 0);
    QCOMPARE(bar.SchemeSelector().currentIndex(), 0);
    QVERIFY(ws.ui.dialogTitles.empty());
}

// The count dialog accepts 2 to 9 inclusive; rows with an empty message must be accepted.
void DialogTest::coalesceCount_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("9 accepted") << "9" << QString();
    QTest::newRow("2 accepted") << "2" << QString();
    // The count dialog speaks Spanish, and so do its refusals.
    QTest::newRow("1 refused") << "1"
                               << "Escriba un número entero entre 2 y 9.";
    QTest::newRow("10 refused") << "10"
                                << "Escriba un número entero entre 2 y 9.";
    QTest::newRow("empty refused") << ""
                                   << "Escriba un número entero.";
}

// The dialog starts with 4 layers. RunDialog reports whether it was accepted, and a refused entry
// ended by Escape leaves m_nLayers at that 4.
void DialogTest::coalesceCount() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    ScriptedInteraction ui;
    CCoalesceDialog dialog(ui, 4);
    QString focusedId;
    // One script is enough: a refused OK keeps the same dialog open, and RefuseThenEscape handles
    // both the OK and the Escape.
    ui.dialogScripts.push_back(RefuseThenEscape({{"2021", typed}}, &focusedId));
    const bool accepted = ui.RunDialog(dialog);

    QCOMPARE(accepted, message.isEmpty());
    if (accepted) {
        QCOMPARE(dialog.m_nLayers, typed.toInt());
        QVERIFY(ui.messages.empty());
        return;
    }
    QCOMPARE(ui.messages.size(), std::size_t{1});
    QCOMPARE(ui.messages[0].text, message);
    QCOMPARE(focusedId, QString("2021"));
    QCOMPARE(dialog.m_nLayers, 4);
}

// Each edit gets "a1-b2 " typed key by key. Letters, the minus and the space are all dropped,
// leaving "12". The total of 6 is the two edits of the (k,n) dialog plus one edit in each of the
// other four dialogs.
void DialogTest::editsTakeDigitsOnly() {
    ScriptedInteraction ui;
    CKxNDialog kxn(ui, 2, 3);
    CNxNDialog nxn(ui, 3);
    C2xNDialog twoxn(ui, 3);
    CGenDialog gen(ui, 3);
    CCoalesceDialog coalesce(ui, 3);
    int edits = 0;
    for (QDialog* dialog : std::initializer_list<QDialog*>{&kxn, &nxn, &twoxn, &gen, &coalesce}) {
        for (auto* edit : dialog->findChildren<QLineEdit*>()) {
            edit->clear();
            QTest::keyClicks(edit, "a1-b2 ");
            QCOMPARE(edit->text(), QString("12"));
            ++edits;
        }
    }
    QCOMPARE(edits, 6);
}

// Each row builds a fresh dialog on the interaction and names Cancel's text and the Tab order
// (edits first, then OK 1, then Cancel 2). It also names the edit where a valid 2 is typed. The
// subset dialog has no edit, so its firstEdit is null.
void DialogTest::everyDialogShowsItsTextsWholeAndCancels_data() {
    QTest::addColumn<MakeDialog>("make");
    QTest::addColumn<QString>("cancel");       // the Cancel button's text
    QTest::addColumn<QStringList>("tabOrder"); // Cancel last
    QTest::addColumn<QString>("firstEdit");    // a valid value is typed there; none: no edit
    QTest::newRow("(k,n)") << MakeDialog([](CInteraction& ui) {
        return std::make_unique<CKxNDialog>(ui, 2, 3);
    }) << "Cancel" << QStringList{"3020", "3021", "1", "2"}
                           << "3020";
    QTest::newRow("(n,n)") << MakeDialog([](CInteraction& ui) {
        return std::make_unique<CNxNDialog>(ui, 3);
    }) << "Cancel" << QStringList{"3021", "1", "2"}
                           << "3021";
    QTest::newRow("(2,n)") << MakeDialog([](CInteraction& ui) {
        return std::make_unique<C2xNDialog>(ui, 3);
    }) << "Cancel" << QStringList{"3021", "1", "2"}
                           << "3021";
    QTest::newRow("general") << MakeDialog([](CInteraction& ui) {
        return std::make_unique<CGenDialog>(ui, 3);
    }) << "Cancel" << QStringList{"3021", "1", "2"}
                             << "3021";
    QTest::newRow("minimal qualified sets")
        << MakeDialog([](CInteraction& ui) { return std::make_unique<CMinQualSetDialog>(ui, 4); })
        << "Cancel" << QStringList{"3102", "1", "2"} << QString();
    QTest::newRow("layers to combine, in Spanish")
        << MakeDialog([](CInteraction& ui) { return std::make_unique<CCoalesceDialog>(ui, 3); })
        << "Cancelar" << QStringList{"2021", "1", "2"} << "2021";
}

// The application's own font throughout, every one-line text whole, no two
// controls over each other, room for the title beside a title bar's buttons;
// Cancel ends the dialog as cancelled whatever was typed, Enter means OK.
void DialogTest::everyDialogShowsItsTextsWholeAndCancels() {
    QFETCH(MakeDialog, make);
    QFETCH(QString, cancel);
    QFETCH(QStringList, tabOrder);
    QFETCH(QString, firstEdit);
    ScriptedInteraction ui;
    const std::unique_ptr<QDialog> dialog = make(ui);
    dialog->show();

    // Child geometry is in the dialog's own coordinates, so the client rectangle starts at 0,0
    // with the dialog's size.
    const QRect client(QPoint(0, 0), dialog->size());
    QList<QWidget*> controls;
    // Only direct children are gathered, so controls nested inside other widgets are not compared
    // for overlap.
    for (QWidget* control : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        controls << control;
    QVERIFY(!controls.isEmpty());
    for (QWidget* control : controls) {
        const QString name = control->objectName() + " " + control->metaObject()->className();
        QCOMPARE(control->font().pointSizeF(), QApplication::font().pointSizeF());
        QVERIFY2(client.contains(control->geometry()), qPrintable(name));
        // Overlap is checked over every pair of direct children, each pair once from each side.
        for (QWidget* other : controls)
            QVERIFY2(other == control || !control->geometry().intersects(other->geometry()),
                     qPrintable(name + " / " + other->objectName()));
    }
    QCOMPARE(CutTexts(*dialog), QStringList{});
    QVERIFY(TitleShowsWhole(*dialog));
    QVERIFY(dialog->width() <= 1280);
    QCOMPARE(TabOrder(*dialog), tabOrder);
    auto* ok = dialog->findChild<QPushButton*>("1");
    auto* cancelButton = dialog->findChild<QPushButton*>("2");
    QCOMPARE(cancelButton->text(), cancel);
    // OK must be the default button so that Enter in an edit accepts the dialog, which the second
    // script below relies on.
    QVERIFY(ok->isDefault());
    QVERIFY(!cancelButton->isDefault());
    // Hidden again so that RunDialog can show the dialog afresh for each scripted run.
    dialog->hide();

    // The first run types a valid value and then cancels, so RunDialog must report false even
    // though the input would pass. The second run presses Enter in the edit, or OK where there is
    // no edit, and must be accepted. firstEdit is captured by reference and outlives both runs.
    ui.dialogScripts = {[&](QDialog& shown) {
                            if (!firstEdit.isEmpty())
                                SetEditText(shown, firstEdit, "2");
                            PressCancel(shown);
                        },
                        [&](QDialog& shown) {
                            if (firstEdit.isEmpty())
                                return PressOk(shown);
                            auto* edit = shown.findChild<QLineEdit*>(firstEdit);
                            edit->setFocus();
                            QTest::keyClick(edit, Qt::Key_Return);
                        }};
    QVERIFY(!ui.RunDialog(*dialog));
    QVERIFY(ui.RunDialog(*dialog));
    // Neither run may raise a message, since a typed 2 is in range for every dialog here.
    QVERIFY(ui.messages.empty());
}

QTEST_MAIN(DialogTest)
#include "DialogTest.moc"
