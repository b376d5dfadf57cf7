/*
 * Adapts the job host to the desktop program: steps run through a background task under a step
 * label in the host's language, split questions become message boxes, cover files come from an
 * optional chooser, and a job's end is shown one message per fault. Once the task is cancelled,
 * every later step is skipped.
 */
#include "princip/DesktopHost.h"

#include "princip/EncryptWarnings.h"
#include "shell/FaultMessage.h"
#include "shell/Interaction.h"

#include <QString>

namespace lumisplit {

namespace {

QString StepText(jobs::Step step, Language language) {
    switch (step) {
    case jobs::Step::kBuildBasis:
        return InLanguage(language, "Building the basis matrices...",
                          "Construyendo las matrices base...");
    case jobs::Step::kMakeShares:
        return InLanguage(language, "Encrypting...", "Encriptando...");
    case jobs::Step::kWriteShares:
        return InLanguage(language, "Writing the shares...", "Escribiendo las capas...");
    case jobs::Step::kAlign:
        return InLanguage(language, "Aligning...", "Alineando...");
    case jobs::Step::kReadSheet:
        return InLanguage(language, "Reading the printed share...", "Leyendo la capa impresa...");
    // Stacking has no text of its own here: it takes the "Combining" label returned below the
    // switch.
    case jobs::Step::kStack:
        break;
    }
    return InLanguage(language, "Combining...", "Combinando...");
}

} // namespace

CDesktopHost::CDesktopHost(CInteraction& interaction, QWidget* owner, CoverChooser covers,
                           Language language)
    : m_interaction(interaction), m_pOwner(owner), m_task(interaction, owner, language),
      m_covers(std::move(covers)), m_language(language) {}

void CDesktopHost::RunStep(jobs::Step step, const std::function<void(const Progress&)>& work) {
    if (m_task.Cancelled())
        return; // one Cancel ends every later step too
    // The work is wrapped in a callable that always returns true, leaving the step's outcome to
    // the work itself and to the task's cancel state.
    m_task.Run(StepText(step, m_language), [&work](const Progress& progress) {
        work(progress);
        return true;
    });
}

bool CDesktopHost::GoOn(const jobs::SplitQuestion& question) {
    QString text;
    switch (question.kind) {
    case jobs::SplitQuestion::Kind::kLowContrast:
        text = ContrastWarning(question, m_language);
        break;
    case jobs::SplitQuestion::Kind::kLargeSet:
        text = SizeWarning(question.shares, question.bytes, m_language);
        break;
    case jobs::SplitQuestion::Kind::kKeyReuse:
        text = KeyReuseWarning(question.keyUses, m_language);
        break;
    }
    // The user's answer decides whether the split goes on; the confirm button is labelled in the
    // host's language.
    return m_interaction.AskGoOn(m_pOwner, text, InLanguage(m_language, "Encrypt SI", "Encriptar"),
                                 m_language);
}

std::optional<std::vector<std::string>> CDesktopHost::CoverFiles(int count) {
    // Without a chooser the host offers no cover files.
    if (!m_covers)
        return std::nullopt;
    return m_covers(count);
}

void ShowJobEnd(CInteraction& interaction, QWidget* owner, const jobs::JobEnd& end,
                Language language) {
    // Notes are shown before failures, each list in its own order.
    for (const std::vector<Fault>* list : {&end.notes, &end.failures})
        for (const Fault& fault : *list)
            ShowFault(interaction, owner, fault, language);
}

} // namespace lumisplit
