/*
 * Runs one step of a background task on a helper thread while the calling thread waits in the
 * interaction's WaitForWork. RunOnHelper puts a CStep on its stack, hands it to the interaction,
 * waits for the helper, then rethrows any exception the work threw. Progress arrives as permille;
 * Cancel sets the task's stop flag, which every later step shares.
 */
#include "shell/BackgroundTask.h"

#include "shell/Interaction.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumisplit {

namespace {

constexpr int kPermille = 1000;

// One step: its helper thread, and the step as the waiting side sees it.
class CStep final : public CRunningWork {
public:
    CStep(QString step, Language language, std::atomic<bool>& stop,
          const std::function<void(const Progress&)>& body)
        : m_strStep(std::move(step)), m_language(language), m_stop(stop), m_body(body) {}
    // Joined before the members go, since the helper uses this object until it ends.
    ~CStep() override {
        if (m_helper.joinable()) {
            WaitUntilFinished();
            m_helper.join();
        }
    }
    CStep(const CStep&) = delete;
    CStep& operator=(const CStep&) = delete;

    void Start() override {
        if (m_helper.joinable())
            return;
        m_helper = std::thread([this] {
            try {
                m_body(
                    Progress([this](std::uint64_t done, std::uint64_t total) { Tell(done, total); },
                             m_stop));
            } catch (...) {
                // Kept for the calling thread to rethrow; an exception leaving the thread would
                // end the program.
                m_failure = std::current_exception();
            }
            Finish();
        });
    }
    QString Step() const override { return m_strStep; }
    int Permille() const override { return m_nPermille.load(); }
    bool Finished() const override { return m_bFinished.load(); }
    void Cancel() override { m_stop.store(true); }
    Language SpokenLanguage() const override { return m_language; }
    void WaitUntilFinished() override {
        Start();
        std::unique_lock lock(m_mutex);
        m_finishedChanged.wait(lock, [this] { return m_bFinished.load(); });
    }

    // What the work threw, once it has finished.
    std::exception_ptr Failure() const { return m_failure; }

private:
    // Total 0 leaves the last value; done is capped at total, so 250 of 1000 gives 250 and 1200 of
    // 1000 gives 1000.
    void Tell(std::uint64_t done, std::uint64_t total) {
        if (total != 0)
            m_nPermille.store(static_cast<int>(std::min(done, total) * kPermille / total));
    }
    void Finish() {
        {
            // Set under the mutex so a waiter cannot test the flag and then miss the notify.
            const std::lock_guard lock(m_mutex);
            m_bFinished.store(true);
        }
        m_finishedChanged.notify_all();
    }

    QString m_strStep;
    Language m_language;
    std::atomic<bool>& m_stop;
    // A reference: the body must outlive the step.
    const std::function<void(const Progress&)>& m_body;
    std::thread m_helper;
    std::exception_ptr m_failure;
    std::atomic<int> m_nPermille{0};
    std::atomic<bool> m_bFinished{false};
    std::mutex m_mutex;
    std::condition_variable m_finishedChanged;
};

} // namespace

CBackgroundTask::CBackgroundTask(CInteraction& interaction, QWidget* owner, Language language)
    : m_interaction(interaction), m_pOwner(owner), m_language(language) {}

void CBackgroundTask::RunOnHelper(const QString& step,
                                  const std::function<void(const Progress&)>& body) {
    std::exception_ptr failure;
    {
        CStep state(step, m_language, m_stop, body);
        m_interaction.WaitForWork(m_pOwner, state);
        state.WaitUntilFinished();
        failure = state.Failure();
    }
    // Rethrown only after the block, once CStep's destructor has joined the thread.
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace lumisplit
