#pragma once
// The message boxes CQtInteraction shows, built apart from running them so
// that a test can look at a box as the user would see it.

#include "shell/Language.h"

#include <QMessageBox>
#include <QString>
#include <memory>

class QWidget;

namespace lumisplit {

// An OK-only box; an empty caption shows the application name.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const QString& text,
                                            const QString& caption);

// Go on (the accept role) or stop, named in the language; stop is the default.
std::unique_ptr<QMessageBox> MakeGoOnBox(QWidget* owner, const QString& text,
                                         const QString& caption, Language language);

// Yes (the yes role) or no, named in the language; no is the default.
std::unique_ptr<QMessageBox> MakeYesNoBox(QWidget* owner, const QString& text,
                                          const QString& caption, Language language);

} // namespace lumisplit
