/*
 * Holds a share set's folder open under an exclusive flock so there is one writer at a time, with
 * a polling wait that readers also use for shared locks, and a test hook called before each step
 * that changes the disk. Lock must succeed before Sync has a descriptor to flush; the destructor
 * closes that descriptor and so drops the lock.
 */
#include "shares/ShareSetFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace lumisplit {

namespace {
ShareSetStepHook g_stepHook = nullptr;
constexpr std::chrono::milliseconds kLockPoll{50};
} // namespace

void SetShareSetStepHook(ShareSetStepHook hook) {
    g_stepHook = hook;
}

void ShareSetStep(const char* step) {
    if (g_stepHook)
        g_stepHook(step);
}

ShareSetFolder::ShareSetFolder(const std::string& directory)
    : m_folder(directory.empty() ? std::filesystem::path(".") : std::filesystem::path(directory)),
      m_name(m_folder.string()) {}

ShareSetFolder::~ShareSetFolder() {
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

Result<bool> ShareSetFolder::Lock(const Progress& progress) {
    // m_fd is kept even when locking then fails, so the destructor still closes it.
    m_fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return MakeFault(Failure::kShareSetNoFolder, {m_name, std::strerror(errno)});
    switch (WaitForLock(m_fd, LOCK_EX, progress)) {
    case LockWait::kTaken:
        return true;
    case LockWait::kStopped:
        return false; // the user gave up waiting
    case LockWait::kBusy:
        return MakeFault(Failure::kShareSetBusy, {m_name});
    case LockWait::kFailed:
        break;
    }
    // Only kFailed reaches here, and errno is still the one flock set.
    return MakeFault(Failure::kShareSetNoFolder, {m_name, std::strerror(errno)});
}

LockWait WaitForLock(int fd, int how, const Progress& progress) {
    const auto deadline = std::chrono::steady_clock::now() + ShareSetFolder::kLockWait;
    // A non-blocking try runs every 50 ms, about a hundred times within the five-second wait;
    // EINTR is retried, and a stop request is honoured before the deadline is checked.
    while (::flock(fd, how | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return LockWait::kFailed;
        if (progress.StopAsked())
            return LockWait::kStopped;
        if (std::chrono::steady_clock::now() >= deadline)
            return LockWait::kBusy;
        std::this_thread::sleep_for(kLockPoll);
    }
    return LockWait::kTaken;
}

void ShareSetFolder::Sync() const {
    if (m_fd >= 0)
        ::fsync(m_fd);
}

} // namespace lumisplit
