#pragma once
// What the front dialog asks of the main window: the commands its buttons run
// and the window it brings forward. The main window implements it, so the
// shell never needs to know the main window's class.

#include "shell/Language.h"

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace lumisplit {

class CInteraction;

// Who asked for a command: every message and dialog it shows stands over the
// owner (a dialog owned by the hidden main window would raise it once it has
// been shown), and the texts the command chooses speak the owner's language.
struct Asker {
    QWidget* owner;
    Language language;
};

class CFrameCommands {
public:
    // How the last Open SI or Combine ended.
    enum class CommandEnd { kDone, kCancelled, kFailed };

    virtual ~CFrameCommands() = default;
    virtual CInteraction& Interaction() const = 0;
    virtual void OpenSecretImage(const Asker& asker) = 0;
    virtual QString SecretPath() const = 0;
    virtual void SetThresholdScheme(int n, int k) = 0;
    // Encrypt on the last secret opened (SecretPath), read afresh, whatever
    // image the main window shows now.
    virtual void EncryptSecret(const Asker& asker) = 0;
    // Combine: the count dialog proposes `layers` (else the current n), and
    // showResult gets the result's path once it is written, before the user
    // is asked anything more.
    virtual void CombineShares(const Asker& asker, std::optional<int> layers,
                               const std::function<void(const QString&)>& showResult) = 0;
    virtual CommandEnd LastOutcome() const = 0;
    // The file the last failed Open SI or Combine stumbled on; empty when no
    // one file is to blame.
    virtual QString FailedFile() const = 0;
    // The picture in the file as this program reads it; null when it cannot
    // be read (nothing is reported).
    virtual QImage ReadPicture(const QString& path) const = 0;
    virtual QWidget& Window() = 0;
};

} // namespace lumisplit
