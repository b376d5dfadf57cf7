#include "princip/DesktopHost.h"

#include "princip/EncryptWarnings.h"
#include "shell/FaultMessage.h"
#include "shell/Interaction.h"

#include <QString>

namespace lumisplit {

namespace {

QString StepText(jobs::Step step) {
    switch (step) {
    case jobs::Step::kBuildBasis:
        return QStringLiteral("Building the basis matrices...");
    case jobs::Step::kMakeShares:
        return QStringLiteral("Encrypting...");
    case jobs::Step::kWriteShares:
        return QStringLiteral("Writing the shares...");
    case jobs::Step::kStack:
        break;
    }
    return QStringLiteral("Combining...");
}

} // namespace

CDesktopHost::CDesktopHost(CInteraction& interaction, QWidget* owner, CoverChooser covers)
    : m_interaction(interaction), m_pOwner(owner), m_task(interaction, owner),
      m_covers(std::move(covers)) {}

void CDesktopHost::RunStep(jobs::Step step, const std::function<void(const Progress&)>& work) {
    if (m_task.Cancelled())
        return; // one Cancel ends every later step too
    m_task.Run(StepText(step), [&work](const Progress& progress) {
        work(progress);
        return true;
    });
}

bool CDesktopHost::GoOn(const jobs::SplitQuestion& question) {
    const QString text = question.kind == jobs::SplitQuestion::Kind::kLowContrast
                             ? ContrastWarning(question.m, question.contrastSubpixels)
                             : SizeWarning(question.shares, question.bytes);
    return m_interaction.AskGoOn(m_pOwner, text, QStringLiteral("Encrypt SI"));
}

std::optional<std::vector<std::string>> CDesktopHost::CoverFiles(int count) {
    if (!m_covers)
        return std::nullopt;
    return m_covers(count);
}

void ShowJobEnd(CInteraction& interaction, QWidget* owner, const jobs::JobEnd& end) {
    for (const std::vector<Fault>* list : {&end.notes, &end.failures})
        for (const Fault& fault : *list)
            ShowFault(interaction, owner, fault);
}

} // namespace lumisplit
