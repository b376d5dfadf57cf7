#include "shell/QtInteraction.h"

#include "shell/WorkDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

namespace lumisplit {

namespace {

// Dialogs stand over the window the user is looking at: the owner when it is
// shown, else (the main window stays hidden behind the front dialog) the
// active window.
QWidget* VisibleOwner(QWidget* owner) {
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
    QMessageBox box(QMessageBox::NoIcon, caption.isEmpty() ? QString(kApplicationName) : caption,
                    text, QMessageBox::Ok, VisibleOwner(owner));
    box.exec();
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
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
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
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton,
                    VisibleOwner(owner));
    QPushButton* goOn =
        box.addButton(InLanguage(language, "&Go on", "&Continuar"), QMessageBox::AcceptRole);
    QPushButton* stop =
        box.addButton(InLanguage(language, "&Stop", "&Detener"), QMessageBox::RejectRole);
    // Enter does not start what may take minutes; the user chooses.
    box.setDefaultButton(stop);
    box.setEscapeButton(stop);
    box.exec();
    return box.clickedButton() == goOn;
}

bool CQtInteraction::AskYesNo(QWidget* owner, const QString& text, const QString& caption,
                              Language language) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton,
                    VisibleOwner(owner));
    QPushButton* yes = box.addButton(InLanguage(language, "&Yes", "&Sí"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(InLanguage(language, "&No", "&No"), QMessageBox::NoRole);
    // Enter leaves the offer: whoever works on goes on where they were.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void CQtInteraction::WaitForWork(QWidget* owner, CRunningWork& work) {
    CWorkDialog dialog(work, VisibleOwner(owner));
    dialog.Wait();
}

} // namespace lumisplit
