/*
 * Implements the test interaction as queues and logs: each question, file request, dialog, viewer
 * start and work step is recorded first, then answered from the front of its queue, with a fixed
 * default once that queue is empty (cancel for files, Escape for dialogs, go on for go-on
 * questions, decline for offers). Dialogs and long work are real. A dialog is shown offscreen and
 * driven by its script. The script helpers find controls by object name and throw when one is
 * missing, so a renamed control fails the test loudly.
 */
#include "ScriptedInteraction.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

namespace lumisplit::test {

void ScriptedInteraction::ShowMessage(QWidget*, const QString& text, const QString& caption) {
    // An empty caption is stored as the application name, so tests compare against the caption as
    // the user would see it.
    messages.push_back({text, caption.isEmpty() ? QString(kApplicationName) : caption});
}

std::optional<QString> ScriptedInteraction::AskFile(QWidget*, const FileRequest& request) {
    fileDialogs.push_back(request);
    // The request is recorded before this check, so a request left unanswered still counts in
    // fileDialogs.
    if (fileAnswers.empty())
        return std::nullopt;
    const std::optional<QString> answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

bool ScriptedInteraction::RunDialog(QDialog& dialog) {
    dialogTitles.push_back(dialog.windowTitle());
    // Rejected is preset so that any ending other than an explicit accept, including a script that
    // leaves the dialog open, makes this return false.
    dialog.setResult(QDialog::Rejected);
    dialog.show(); // offscreen: gives focus handling and key events their usual path
    if (!dialogScripts.empty()) {
        auto script = std::move(dialogScripts.front());
        dialogScripts.pop_front();
        script(dialog);
    }
    // A dialog still shown after its script, or run with no script at all, is rejected here as if
    // Escape had been pressed.
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result() == QDialog::Accepted;
}

bool ScriptedInteraction::StartDetached(const QString& program, const QStringList& arguments) {
    starts.push_back({program, arguments});
    // onStart sees the start already appended, so it can inspect the arguments and files before
    // the result is returned.
    if (onStart)
        onStart(starts.back());
    return startSucceeds;
}

bool ScriptedInteraction::AskGoOn(QWidget*, const QString& text, const QString& caption,
                                  Language language) {
    questions.push_back({text, caption, language});
    // With no answer queued the command goes on; AskYesNo below takes the opposite default and
    // declines.
    if (goOnAnswers.empty())
        return true;
    const bool answer = goOnAnswers.front();
    goOnAnswers.pop_front();
    return answer;
}

bool ScriptedInteraction::AskYesNo(QWidget*, const QString& text, const QString& caption,
                                   Language language) {
    offers.push_back({text, caption, language});
    if (yesNoAnswers.empty())
        return false;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

void ScriptedInteraction::WaitForWork(QWidget*, CRunningWork& work) {
    // The step is recorded before the script runs, so a step cancelled at once is still listed.
    // The wait after the script means the command only returns once the helper thread has ended.
    workSteps.push_back(work.Step());
    if (!workScripts.empty()) {
        auto script = std::move(workScripts.front());
        workScripts.pop_front();
        script(work);
    }
    work.WaitUntilFinished();
}

void CancelWork(CRunningWork& work) {
    work.Cancel();
}

namespace {
template <class T> T& Control(QDialog& dialog, const QString& id) {
    auto* control = dialog.findChild<T*>(id);
    if (control == nullptr)
        throw std::runtime_error("no control " + id.toStdString() + " in the dialog");
    return *control;
}
} // namespace

void SetEditText(QDialog& dialog, const QString& id, const QString& text) {
    Control<QLineEdit>(dialog, id).setText(text);
}

void PressOk(QDialog& dialog) {
    // "1" is the object name OK buttons carry, per the id convention in the header.
    QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
}

void PressEscape(QDialog& dialog) {
    QTest::keyClick(&dialog, Qt::Key_Escape);
}

ScriptedInteraction::DialogScript FillAndOk(std::vector<std::pair<QString, QString>> edits) {
    // The edits are moved into the closure because the script runs later, when the dialog is run.
    // They are filled in order, then OK is pressed once, letting the dialog's own validation
    // decide acceptance.
    return [edits = std::move(edits)](QDialog& dialog) {
        for (const auto& [id, text] : edits)
            SetEditText(dialog, id, text);
        PressOk(dialog);
    };
}

} // namespace lumisplit::test
