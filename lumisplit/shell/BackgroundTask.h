#pragma once
// The long work of a command (basis build, shares, writing, stacking) on a
// helper thread, one step after another, while the user waits in a modal
// progress dialog with Cancel (through the CInteraction seam). One Cancel
// stops the step that runs and every later step of the same task.

#include "base/Progress.h"
#include "shell/Language.h"

#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace lumisplit {

class CInteraction;

class CBackgroundTask {
public:
    // language: that of the progress dialog's own words (the steps are named by the caller).
    CBackgroundTask(CInteraction& interaction, QWidget* owner,
                    Language language = Language::kEnglish);
    CBackgroundTask(const CBackgroundTask&) = delete;
    CBackgroundTask& operator=(const CBackgroundTask&) = delete;

    // Runs work(progress) on a helper thread and answers what it answered
    // (a refusal among it, to be shown by the caller on its own thread).
    template <class Work> auto Run(const QString& step, Work work) {
        std::optional<decltype(work(std::declval<const Progress&>()))> result;
        RunOnHelper(step, [&](const Progress& progress) { result.emplace(work(progress)); });
        return std::move(*result);
    }

    // Whether the user cancelled; the steps then answered empty.
    bool Cancelled() const { return m_stop.load(); }

private:
    void RunOnHelper(const QString& step, const std::function<void(const Progress&)>& body);

    CInteraction& m_interaction;
    QWidget* m_pOwner;
    Language m_language;
    std::atomic<bool> m_stop{false};
};

// Marks a command as running for its lifetime: a command started while
// another runs (from a window the progress dialog does not block, or from a
// queued event) finds it refused and does nothing.
class CCommandScope {
public:
    explicit CCommandScope(bool& running) : m_running(running), m_bRefused(running) {
        m_running = true;
    }
    ~CCommandScope() {
        if (!m_bRefused)
            m_running = false;
    }
    CCommandScope(const CCommandScope&) = delete;
    CCommandScope& operator=(const CCommandScope&) = delete;

    bool Refused() const { return m_bRefused; }

private:
    bool& m_running;
    bool m_bRefused;
};

} // namespace lumisplit
