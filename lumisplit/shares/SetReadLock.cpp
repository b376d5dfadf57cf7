/*
 * Takes shared advisory locks on the distinct folders of a list of files and holds them while the
 * object lives. Take opens and locks the folders in sorted set order; the open descriptors are the
 * only state, and Release closes them, which drops the locks.
 */
#include "shares/SetReadLock.h"

#include "shares/ShareSetFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace lumisplit {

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
        // A bare file name has an empty parent, which is taken as the current folder.
        folders.insert(folder.empty() ? "." : folder);
    }
    SetReadLock lock;
    for (const std::string& folder : folders) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // The descriptor is recorded before the wait, so a busy return still closes it when lock
        // is destroyed.
        lock.m_folders.push_back(fd);
        // A file system without locks (kFailed) is read as before.
        if (WaitForLock(fd, LOCK_SH) == LockWait::kBusy)
            return MakeFault(Failure::kShareSetReadBusy, {folder});
    }
    return lock;
}

} // namespace lumisplit
