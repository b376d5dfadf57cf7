#include "shares/SetReadLock.h"

#include "shares/ShareSetFolder.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace lumisplit {

namespace {
constexpr std::chrono::milliseconds kLockPoll{20};
} // namespace

SetReadLock::SetReadLock(SetReadLock&& other) noexcept
    : m_folders(std::exchange(other.m_folders, {})) {}

SetReadLock& SetReadLock::operator=(SetReadLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_folders = std::exchange(other.m_folders, {});
    }
    return *this;
}

SetReadLock::~SetReadLock() {
    Release();
}

void SetReadLock::Release() {
    for (const int fd : m_folders)
        ::close(fd); // releases its lock
    m_folders.clear();
}

Result<SetReadLock> SetReadLock::Take(const std::vector<std::string>& files) {
    std::set<std::string> folders;
    for (const std::string& file : files) {
        const std::string folder = std::filesystem::path(file).parent_path().string();
        folders.insert(folder.empty() ? "." : folder);
    }
    SetReadLock lock;
    for (const std::string& folder : folders) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        lock.m_folders.push_back(fd);
        const auto deadline = std::chrono::steady_clock::now() + ShareSetFolder::kLockWait;
        while (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                break; // a file system without locks: read as before
            if (std::chrono::steady_clock::now() >= deadline)
                return MakeFault(Failure::kShareSetReadBusy, {folder});
            std::this_thread::sleep_for(kLockPoll);
        }
    }
    return lock;
}

} // namespace lumisplit
