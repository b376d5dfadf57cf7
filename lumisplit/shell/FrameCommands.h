#pragma once
// What the front dialog asks of the main window: the commands its buttons run
// and the window it brings forward. The main window implements it, so the
// shell never needs to know the main window's class.

#include <QString>

class QWidget;

namespace lumisplit {

class CInteraction;

class CFrameCommands {
public:
    virtual ~CFrameCommands() = default;
    virtual CInteraction& Interaction() const = 0;
    virtual void OnOpenSecretImage() = 0;
    virtual QString SecretPath() const = 0;
    virtual void SetThresholdScheme(int n, int k) = 0;
    virtual void OnEncrypt() = 0;
    virtual void OnCombineShares() = 0;
    virtual QWidget& Window() = 0;
};

} // namespace lumisplit
