#pragma once
// AtomicFile: a file that takes its place whole or not at all. The bytes go to
// a temporary file beside the target; Commit() syncs it, renames it over the
// target and syncs the folder, so a reader, a crash or a full disk never finds
// half a file under the target's name. Without Commit() the temporary is
// removed and the target stays as it was.
//
// Only a regular file is ever replaced: a device, pipe or socket given as the
// target is refused before anything is written (renaming over /dev/null would
// turn it into a plain file), and so is a folder. A symbolic link is written
// through: the new file replaces the one the link leads to, and the link stays.
// A new file gets mode 0666 less the umask; a file replaced keeps its
// permission bits.
//
// Several files committed together (all or none) are each Prepare()d, each
// told to KeepOld(), then each Publish()ed: every failure that can come from
// the disk happens before the first rename, and a rename that still fails
// has the ones before it restored (RestoreOld()).
//
// A temporary is named ".NAME.<pid>-<n>.lumisplit-partial": hidden, ours and
// whose. It is removed on every failure, and, once a program has called
// RemoveTemporariesOnSignals(), when SIGINT, SIGTERM or SIGHUP ends it. The
// first Open() into a folder removes the temporaries there that a process
// which is gone (killed outright, a power cut) or one long ago left behind.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumisplit {

class AtomicFile {
public:
    // The temporary beside `target`. Check the answer: it is false when the
    // target is refused (NotRegular(), or Error() EISDIR for a folder) or the
    // temporary cannot be made (Error()).
    static AtomicFile Open(const std::string& target);
    ~AtomicFile(); // removes the temporary unless published
    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&&) = delete;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // True while the temporary is there (or published) and no step has failed.
    explicit operator bool() const;

    // Appends every byte, through interrupted and short writes.
    bool Write(std::span<const std::uint8_t> bytes);
    bool Write(std::string_view bytes);
    // Writes every byte at `offset` of the temporary, wherever the appends
    // stand: for a writer that lays out a file out of order.
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // Prepare() and Publish().
    bool Commit();
    // Syncs and closes the temporary: its content is complete and on the disk.
    bool Prepare();
    // Renames the prepared temporary over the target and syncs the folder.
    bool Publish();
    // Removes the temporary now rather than when destroyed.
    void Abandon();

    // For a group whose renames must all stand or none: before the first
    // rename, keeps the file the target names now under a hidden name of
    // ours (a hard link; nothing when there is none), so that RestoreOld()
    // can put it back after a later member's rename failed. The kept link
    // goes with DropOld() or when destroyed.
    bool KeepOld();
    // Undoes Publish(): the kept file takes the target's name again, or the
    // published file goes when the target was new.
    void RestoreOld();
    void DropOld();

    // For a writer that takes a descriptor, or reads back what it wrote (the
    // temporary is open for reading too); -1 once prepared.
    int Fd() const { return m_fd; }
    // For a writer that takes a name; written through it, the file is still
    // Prepare()d here.
    const std::string& TemporaryPath() const { return m_temporary; }

    // The target is a device, pipe or socket: refused, nothing written.
    bool NotRegular() const { return m_notRegular; }
    // errno of the step that failed; 0 when the disk took less than it was
    // offered without saying why (a full disk, a size limit).
    int Error() const { return m_error; }
    // Error() in words.
    std::string Reason() const;

    // For tests: every write of this process from now on finds the disk
    // full (ENOSPC) once `bytes` more have been written; none, no limit.
    static void LimitSpaceForTesting(std::optional<std::uint64_t> bytes);

private:
    AtomicFile() = default;
    bool Fail(int error);
    // Appends without an offset, else writes from it.
    bool WriteFrom(std::optional<std::uint64_t> offset, std::span<const std::uint8_t> bytes);

    std::string m_target;    // where the rename goes: past any symbolic link
    std::string m_temporary; // empty when there is none (not made, removed or published)
    int m_fd = -1;
    int m_error = 0;
    bool m_failed = false;
    bool m_notRegular = false;
    bool m_published = false;
    int m_slot = -1;    // where the signal handler finds the temporary; -1 for none
    std::string m_old;  // the kept file, while KeepOld() holds one
    int m_oldSlot = -1; // where the signal handler finds it
};

// Installs handlers for SIGINT, SIGTERM and SIGHUP that remove the open
// temporaries, then end the program by the same signal as it would have
// ended without them. A signal that was ignored stays ignored. For programs,
// once, early in main().
void RemoveTemporariesOnSignals();

// The name of the file that a temporary's name (without folder) was for,
// cut to its first 200 bytes; nothing for a name that is not a temporary's.
std::optional<std::string> TemporaryTarget(std::string_view name);

// The temporaries of a process gone or of a day ago in folder ("" for the
// current one) removed; answers how many. Open() does this once per folder.
int RemoveStaleTemporaries(const std::string& folder);

} // namespace lumisplit
