#pragma once
// What the front dialog asks of the main window: the commands its buttons run
// and the window it brings forward. The main window implements it, so the
// shell never needs to know the main window's class.

#include <QImage>
#include <QSize>
#include <QString>

class QWidget;

namespace lumisplit {

class CInteraction;

class CFrameCommands {
public:
    // How the last Open SI or Combine ended.
    enum class CommandEnd { kDone, kCancelled, kFailed };

    virtual ~CFrameCommands() = default;
    virtual CInteraction& Interaction() const = 0;
    virtual void OnOpenSecretImage() = 0;
    virtual QString SecretPath() const = 0;
    virtual void SetThresholdScheme(int n, int k) = 0;
    virtual void OnEncrypt() = 0;
    // Encrypt on the last secret opened (SecretPath), read afresh, whatever
    // image the main window shows now.
    virtual void OnEncryptSecret() = 0;
    virtual CommandEnd LastOutcome() const = 0;
    // The picture in the file as this program reads it, at most `most` from its
    // top-left corner; null when it cannot be read (nothing is reported).
    virtual QImage ReadPicture(const QString& path, QSize most) const = 0;
    virtual void OnCombineShares() = 0;
    virtual QWidget& Window() = 0;
};

} // namespace lumisplit
