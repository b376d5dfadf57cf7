#pragma once
// How long work tells how far it got, and learns that it is to stop. The work
// calls progress(done, total) now and then; the answer is false once whoever
// drives the work has asked it to stop (from any thread). Work told to stop
// ends at that point, answers empty and writes nothing. Stopping is not a
// failure: nothing is reported.

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <utility>

namespace lumisplit {

class Progress {
public:
    using Tell = std::function<void(std::uint64_t done, std::uint64_t total)>;

    Progress() = default;
    // Any callable taking (done, total): only told, never stopped.
    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, Progress> && std::constructible_from<Tell, F>)
        Progress(F&& tell)
        : m_tell(std::forward<F>(tell)) {} // NOLINT: converts like a std::function
    // Told through tell (which may be empty) and stopped once *stop is true;
    // stop must outlive the work.
    Progress(Tell tell, const std::atomic<bool>& stop) : m_tell(std::move(tell)), m_pStop(&stop) {}

    // Whether anyone listens or may ask the work to stop.
    explicit operator bool() const { return m_tell || m_pStop != nullptr; }

    // Tells done of total; answers whether the work is to go on.
    bool operator()(std::uint64_t done, std::uint64_t total) const {
        if (m_tell)
            m_tell(done, total);
        return !StopAsked();
    }
    bool StopAsked() const { return m_pStop != nullptr && m_pStop->load(); }

private:
    Tell m_tell;
    const std::atomic<bool>* m_pStop = nullptr;
};

} // namespace lumisplit
