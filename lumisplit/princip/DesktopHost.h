#pragma once
// The desktop program's side of a job: each long step on a helper thread
// under the modal progress dialog with Cancel, the questions in message boxes,
// and the job's end shown in messages; all in the language of the window the
// job runs for.

#include "jobs/JobEnd.h"
#include "jobs/JobHost.h"
#include "shell/BackgroundTask.h"
#include "shell/Language.h"

#include <functional>

class QWidget;

namespace lumisplit {

class CInteraction;

class CDesktopHost final : public jobs::JobHost {
public:
    using CoverChooser = std::function<std::optional<std::vector<std::string>>(int count)>;

    CDesktopHost(CInteraction& interaction, QWidget* owner, CoverChooser covers = {},
                 Language language = Language::kEnglish);

    void RunStep(jobs::Step step, const std::function<void(const Progress&)>& work) override;
    bool Cancelled() const override { return m_task.Cancelled(); }
    bool GoOn(const jobs::SplitQuestion& question) override;
    std::optional<std::vector<std::string>> CoverFiles(int count) override;

private:
    CInteraction& m_interaction;
    QWidget* m_pOwner;
    CBackgroundTask m_task;
    CoverChooser m_covers;
    Language m_language;
};

// Shows the job's notes and failures, one message each.
void ShowJobEnd(CInteraction& interaction, QWidget* owner, const jobs::JobEnd& end,
                Language language = Language::kEnglish);

} // namespace lumisplit
