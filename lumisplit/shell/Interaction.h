#pragma once
// Every modal exchange with the user (message boxes, file dialogs, parameter
// and count dialogs) and the start of the viewer go through this interface, so
// that commands run headless in tests with scripted answers.

#include "shell/Language.h"

#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QWidget;

namespace lumisplit {

// The caption of every message box shown without a caption of its own.
inline constexpr const char* kApplicationName = "lumisplit";

struct FileRequest {
    enum class Kind { Open, Save, Folder }; // Folder: an existing folder is chosen
    Kind kind = Kind::Open;
    QString title;
    QString filter;                // Qt form: "Bitmap Files(*.bmp);;All Files(*.*)"
    bool mustExist = true;         // open: the chosen file must exist
    bool confirmOverwrite = false; // save: ask before replacing a file
    QString startPath;             // folder or file the dialog starts from
};

// Work on a helper thread, as the one who waits for it sees it. The work
// starts when the waiting side calls Start (or WaitUntilFinished), so what it
// does first (a Cancel, say) comes before the work's first step.
class CRunningWork {
public:
    virtual ~CRunningWork() = default;
    virtual void Start() = 0;          // once; later calls do nothing
    virtual QString Step() const = 0;  // what it is doing, for the progress dialog
    virtual int Permille() const = 0;  // how far it got, 0 to 1000
    virtual bool Finished() const = 0; // safe to ask from any thread
    // Asks the work to stop at its next progress report; it then writes nothing.
    virtual void Cancel() = 0;
    // Starts the work if need be and blocks until it has finished.
    virtual void WaitUntilFinished() = 0;
    // The language of the progress dialog's own words, that of the window
    // the work runs for.
    virtual Language SpokenLanguage() const { return Language::kEnglish; }
};

class CInteraction {
public:
    virtual ~CInteraction() = default;

    // An OK-only message box; an empty caption shows the application name.
    virtual void ShowMessage(QWidget* owner, const QString& text, const QString& caption = {}) = 0;

    // The chosen file's absolute path, or nothing when the user cancels.
    virtual std::optional<QString> AskFile(QWidget* owner, const FileRequest& request) = 0;

    // Runs a parameter or count dialog modally; true when it ends accepted.
    virtual bool RunDialog(QDialog& dialog) = 0;

    // Starts a program without waiting for it; false when it could not start.
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;

    // A question with the answers go on (true) and stop (false), named in
    // the language of the question.
    virtual bool AskGoOn(QWidget* owner, const QString& text, const QString& caption,
                         Language language = Language::kEnglish) = 0;

    // An offer the user takes (true) or leaves (false), its answers named in
    // the language of the question. Left unless a front end asks: an offer is
    // never worth stopping a script for.
    virtual bool AskYesNo(QWidget* owner, const QString& text, const QString& caption,
                          Language language = Language::kEnglish) {
        static_cast<void>(owner);
        static_cast<void>(text);
        static_cast<void>(caption);
        static_cast<void>(language);
        return false;
    }

    // Waits until the work has finished, modal, showing its step and how far
    // it got, with a Cancel that asks the work to stop. No other command can
    // start meanwhile.
    virtual void WaitForWork(QWidget* owner, CRunningWork& work) = 0;
};

} // namespace lumisplit
