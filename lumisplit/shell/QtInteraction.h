/*
 * Declares the Qt-backed interaction. It overrides every pure member and also AskYesNo, putting a
 * real question in place of the base's answer of false.
 */
#pragma once
// The real dialogs, boxes and process start behind the CInteraction seam.

#include "shell/Interaction.h"

namespace lumisplit {

class CQtInteraction final : public CInteraction {
public:
    void ShowMessage(QWidget* owner, const QString& text, const QString& caption = {}) override;
    std::optional<QString> AskFile(QWidget* owner, const FileRequest& request) override;
    bool RunDialog(QDialog& dialog) override;
    bool StartDetached(const QString& program, const QStringList& arguments) override;
    bool AskGoOn(QWidget* owner, const QString& text, const QString& caption,
                 Language language = Language::kEnglish) override;
    // No default language is repeated here. A call through a CQtInteraction reference must name
    // one, while a call through CInteraction gets English.
    bool AskYesNo(QWidget* owner, const QString& text, const QString& caption,
                  Language language) override;
    void WaitForWork(QWidget* owner, CRunningWork& work) override;
};

} // namespace lumisplit
