/*
 * Builds the three message boxes without running them and hands ownership to the caller.
 * CQtInteraction then runs each box and reads the role of the clicked button, while a test can
 * inspect the text, buttons and defaults without showing anything. The go-on and yes/no boxes
 * carry only the two buttons added here, each labelled through InLanguage.
 */
#include "shell/MessageBoxes.h"

#include "shell/Interaction.h"

#include <QPushButton>

namespace lumisplit {

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const QString& text,
                                            const QString& caption) {
    // An empty caption falls back to kApplicationName. The go-on and yes/no boxes take their
    // caption exactly as given, even when it is empty.
    return std::make_unique<QMessageBox>(QMessageBox::NoIcon,
                                         caption.isEmpty() ? QString(kApplicationName) : caption,
                                         text, QMessageBox::Ok, owner);
}

std::unique_ptr<QMessageBox> MakeGoOnBox(QWidget* owner, const QString& text,
                                         const QString& caption, Language language) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, caption, text,
                                             QMessageBox::NoButton, owner);
    box->addButton(InLanguage(language, "&Go on", "&Continuar"), QMessageBox::AcceptRole);
    QPushButton* stop =
        box->addButton(InLanguage(language, "&Stop", "&Detener"), QMessageBox::RejectRole);
    // Enter does not start what may take minutes; the user chooses.
    box->setDefaultButton(stop);
    // Escape and closing the window both count as a click on stop, so the caller sees the reject
    // role and answers false.
    box->setEscapeButton(stop);
    return box;
}

std::unique_ptr<QMessageBox> MakeYesNoBox(QWidget* owner, const QString& text,
                                          const QString& caption, Language language) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, caption, text,
                                             QMessageBox::NoButton, owner);
    box->addButton(InLanguage(language, "&Yes", "&Sí"), QMessageBox::YesRole);
    QPushButton* no = box->addButton(InLanguage(language, "&No", "&No"), QMessageBox::NoRole);
    // Enter leaves the offer: whoever works on goes on where they were.
    box->setDefaultButton(no);
    // As with stop, Escape or closing reports no, so the caller's YesRole test fails.
    box->setEscapeButton(no);
    return box;
}

} // namespace lumisplit
