#pragma once
// The folder a share set is written into, held open for the whole write: one
// writer at a time (an advisory lock on the folder itself, so nothing is left
// behind), and the folder synced after its entries change.

#include "base/Failure.h"
#include "base/Progress.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace lumisplit {

class ShareSetFolder {
public:
    // How long a second writer waits for the first before it refuses.
    static constexpr std::chrono::milliseconds kLockWait{5000};

    explicit ShareSetFolder(const std::string& directory); // empty: the current folder
    ~ShareSetFolder();
    ShareSetFolder(const ShareSetFolder&) = delete;
    ShareSetFolder& operator=(const ShareSetFolder&) = delete;

    // Opens and locks the folder, waiting up to kLockWait; the fault when it
    // cannot. Asked to stop while it waits, it answers false without a fault.
    Result<bool> Lock(const Progress& progress = {});
    // Makes the folder's entries (new names, removals) durable.
    void Sync() const;

    std::filesystem::path Path(const std::string& name) const { return m_folder / name; }
    const std::string& Name() const { return m_name; }

private:
    std::filesystem::path m_folder;
    std::string m_name; // as the user gave it, for messages
    int m_fd = -1;
};

// How waiting for a folder's lock ended.
enum class LockWait { kTaken, kBusy, kStopped, kFailed };
// Takes flock(fd, how) (LOCK_EX or LOCK_SH), trying again until
// ShareSetFolder::kLockWait has passed (kBusy) or progress asks to stop;
// kFailed with errno set when the lock cannot be had at all.
LockWait WaitForLock(int fd, int how, const Progress& progress = {});

// Test seam: called before every step of a share-set write that changes the
// disk, with the step's kind. Tests stop the process there to see what a kill
// at that moment leaves. Nothing is installed outside tests.
using ShareSetStepHook = void (*)(const char* step);
void SetShareSetStepHook(ShareSetStepHook hook);
void ShareSetStep(const char* step);

} // namespace lumisplit
