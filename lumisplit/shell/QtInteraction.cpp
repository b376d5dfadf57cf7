/*
 * Implements the interaction seam with real Qt widgets. Each call builds its dialog or box over
 * VisibleOwner(owner), runs it modally with exec, and turns the outcome into the interface's
 * answer. Message boxes come from MessageBoxes.cpp, so the user sees what the tests inspect.
 */
#include "shell/QtInteraction.h"

#include "shell/MessageBoxes.h"
#include "shell/WorkDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>

namespace lumisplit {

namespace {

// Dialogs stand over the window the user is looking at: the owner when it is
// shown, else (the main window stays hidden behind the front dialog) the
// active window.
QWidget* VisibleOwner(QWidget* owner) {
    // window()->isVisible() tests the top-level window. A widget inside the hidden main window
    // therefore falls through to the active modal widget, then to the active window. If neither
    // exists, the hidden owner is returned anyway.
    if (owner != nullptr && owner->window()->isVisible())
        return owner;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return owner;
}

} // namespace

void CQtInteraction::ShowMessage(QWidget* owner, const QString& text, const QString& caption) {
    MakeMessageBox(VisibleOwner(owner), text, caption)->exec();
}

std::optional<QString> CQtInteraction::AskFile(QWidget* owner, const FileRequest& request) {
    QFileDialog dialog(VisibleOwner(owner), request.title, request.startPath, request.filter);
    if (request.kind == FileRequest::Kind::Folder) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    } else if (request.kind == FileRequest::Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The option is the inverse of confirmOverwrite, so a default request (false) replaces an
        // existing file without asking.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // With mustExist false, Open also accepts a typed name of a file that does not exist yet.
        dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    // A cancel and an accepted dialog with no selection both give nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}

bool CQtInteraction::RunDialog(QDialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

bool CQtInteraction::StartDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool CQtInteraction::AskGoOn(QWidget* owner, const QString& text, const QString& caption,
                             Language language) {
    const std::unique_ptr<QMessageBox> box =
        MakeGoOnBox(VisibleOwner(owner), text, caption, language);
    box->exec();
    // After Escape or closing the box, clickedButton is the stop button, so only an explicit Go on
    // answers true.
    return box->buttonRole(box->clickedButton()) == QMessageBox::AcceptRole;
}

bool CQtInteraction::AskYesNo(QWidget* owner, const QString& text, const QString& caption,
                              Language language) {
    const std::unique_ptr<QMessageBox> box =
        MakeYesNoBox(VisibleOwner(owner), text, caption, language);
    box->exec();
    return box->buttonRole(box->clickedButton()) == QMessageBox::YesRole;
}

void CQtInteraction::WaitForWork(QWidget* owner, CRunningWork& work) {
    CWorkDialog dialog(work, VisibleOwner(owner));
    dialog.Wait();
}

} // namespace lumisplit
