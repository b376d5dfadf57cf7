#include "imaging/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lumisplit {

namespace {

// As many links as the kernel follows before it says ELOOP.
constexpr int kMaxLinks = 40;
// Names taken by other writers (or left by a crash) before we give up.
constexpr int kMaxNameAttempts = 100;

constexpr std::string_view kSuffix = ".lumisplit-partial";
// Of the target's name in a temporary's: enough to know it, short enough
// that the temporary's name stays under the file system's 255 bytes.
constexpr std::size_t kMaxNameKept = 200;
// A temporary this old is stale even when a process of its number runs
// (numbers are reused; another machine's process on a shared folder).
constexpr std::time_t kStaleSeconds = 24 * 60 * 60;

// The temporaries a signal handler removes: fixed places it can read
// without locks or allocation. A temporary that finds no free slot is still
// removed on every other path, and by a later run's sweep.
constexpr int kSlots = 256;
constexpr std::size_t kSlotPath = 4096;
enum SlotState : int { kFree, kFilling, kReady };
struct Slot {
    std::atomic<int> state{kFree};
    char path[kSlotPath];
};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");
// Constant-initialized: no code at start-up touches its pages.
constinit Slot g_slots[kSlots];

int Register(const std::string& path) {
    if (path.size() >= kSlotPath)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!g_slots[i].state.compare_exchange_strong(expected, kFilling))
            continue;
        std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
        g_slots[i].state.store(kReady, std::memory_order_release);
        return i;
    }
    return -1;
}

void Unregister(int slot) {
    if (slot >= 0)
        g_slots[slot].state.store(kFree, std::memory_order_release);
}

extern "C" void RemoveTemporariesAndEnd(int signal) {
    for (Slot& slot : g_slots)
        if (slot.state.load(std::memory_order_acquire) == kReady)
            ::unlink(slot.path);
    // The handler was reset to the default action as it was entered; the
    // signal raised again is held until we return, then ends the program.
    ::raise(signal);
}

// Bytes the disk still takes in tests; negative for no limit.
std::atomic<long long> g_spaceForTesting{-1};

// The folder part of a path, with its slash; empty for a bare name.
std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// What a write through a path lands on once symbolic links are followed.
struct Landing {
    std::string path;
    bool exists = false;
    struct stat status {};
};

// Follows links one by one rather than through realpath(), so that a link to
// a file not yet there still names where the new file goes. Empty, with errno
// set, when a link cannot be read or the links go round.
std::optional<Landing> Resolve(std::string path) {
    for (int links = 0; links <= kMaxLinks; ++links) {
        Landing landing{path};
        if (::lstat(path.c_str(), &landing.status) != 0) {
            if (errno != ENOENT)
                return std::nullopt;
            return landing;
        }
        landing.exists = true;
        if (!S_ISLNK(landing.status.st_mode))
            return landing;
        std::error_code ec;
        const std::string link = std::filesystem::read_symlink(path, ec).string();
        if (ec) {
            errno = ec.value();
            return std::nullopt;
        }
        // A relative link is read from the folder the link itself is in.
        path = link.starts_with('/') ? link : FolderOf(path) + link;
    }
    errno = ELOOP;
    return std::nullopt;
}

// Makes a new name in the file's folder durable. A folder that cannot be
// synced (some file systems refuse) leaves the rename done all the same.
void SyncFolderOf(const std::string& file) {
    const std::string folder = FolderOf(file);
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

struct TemporaryName {
    std::string_view target; // NAME, cut at kMaxNameKept
    pid_t owner;
};

// What a name of our temporaries says, or nothing when the name is not one:
// ".NAME.<pid>-<n>.lumisplit-partial".
std::optional<TemporaryName> ParseTemporary(std::string_view name) {
    if (!name.starts_with('.') || !name.ends_with(kSuffix))
        return std::nullopt;
    name.remove_suffix(kSuffix.size());
    const std::string_view::size_type dot = name.rfind('.');
    if (dot == 0 || dot == std::string_view::npos)
        return std::nullopt;
    const std::string_view numbers = name.substr(dot + 1);
    const std::string_view::size_type dash = numbers.find('-');
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.size() <= 18 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dash == std::string_view::npos || !digits(numbers.substr(0, dash)) ||
        !digits(numbers.substr(dash + 1)))
        return std::nullopt;
    const long long pid = std::stoll(std::string(numbers.substr(0, dash)));
    if (pid <= 0 || pid > INT32_MAX)
        return std::nullopt;
    return TemporaryName{name.substr(1, dot - 1), static_cast<pid_t>(pid)};
}

// Sweeps each folder once per process: a run writes many files into one.
void SweepOnce(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        const std::lock_guard lock(mutex);
        if (!swept.insert(folder).second)
            return;
    }
    RemoveStaleTemporaries(folder);
}

} // namespace

std::optional<std::string> TemporaryTarget(std::string_view name) {
    const std::optional<TemporaryName> temporary = ParseTemporary(name);
    return temporary ? std::optional<std::string>(temporary->target) : std::nullopt;
}

int RemoveStaleTemporaries(const std::string& folder) {
    const std::string prefix = folder.empty() || folder.ends_with('/') ? folder : folder + '/';
    DIR* dir = ::opendir(prefix.empty() ? "." : prefix.c_str());
    if (dir == nullptr)
        return 0;
    int removed = 0;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<TemporaryName> temporary = ParseTemporary(entry->d_name);
        if (!temporary || temporary->owner == ::getpid())
            continue;
        const std::string path = prefix + entry->d_name;
        struct stat status {};
        // Only a plain file of our own user: never a link, a folder or
        // another user's file that happens to be named like ours.
        if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != ::geteuid())
            continue;
        const bool gone = ::kill(temporary->owner, 0) != 0 && errno == ESRCH;
        const bool old = now - status.st_mtime > kStaleSeconds;
        if ((gone || old) && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

void RemoveTemporariesOnSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue; // e.g. SIGHUP under nohup
        struct sigaction action {};
        action.sa_handler = RemoveTemporariesAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

void AtomicFile::LimitSpaceForTesting(std::optional<std::uint64_t> bytes) {
    g_spaceForTesting = bytes ? static_cast<long long>(*bytes) : -1;
}

namespace {

// A hidden name of ours beside target, ".NAME.<pid>-<n>.lumisplit-partial",
// made by create (true once it exists there) and registered before it can
// exist, so that no moment has it on the disk unknown to the signal handler.
// Empty with errno set when create fails other than by finding the name taken.
struct OurName {
    std::string path;
    int slot;
};
std::optional<OurName> MakeOurName(const std::string& target,
                                   const std::function<bool(const std::string&)>& create) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(target);
    const std::string prefix = folder + "." + target.substr(folder.size()).substr(0, kMaxNameKept) +
                               "." + std::to_string(::getpid()) + "-";
    for (int attempt = 1;; ++attempt) {
        std::string name = prefix + std::to_string(counter++) + std::string(kSuffix);
        const int slot = Register(name);
        if (create(name))
            return OurName{std::move(name), slot};
        const int error = errno;
        Unregister(slot);
        errno = error;
        if (error != EEXIST || attempt == kMaxNameAttempts)
            return std::nullopt;
    }
}

} // namespace

AtomicFile AtomicFile::Open(const std::string& target) {
    AtomicFile file;
    const std::optional<Landing> landing = Resolve(target);
    if (!landing) {
        file.Fail(errno);
        return file;
    }
    file.m_target = landing->path;
    const mode_t mode = landing->status.st_mode;
    if (landing->exists && S_ISDIR(mode)) {
        file.Fail(EISDIR);
        return file;
    }
    if (landing->exists && !S_ISREG(mode)) {
        file.m_notRegular = true;
        file.Fail(0);
        return file;
    }
    const std::string folder = FolderOf(file.m_target);
    SweepOnce(folder);
    const std::optional<OurName> temporary =
        MakeOurName(file.m_target, [&](const std::string& name) {
            file.m_fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return file.m_fd >= 0;
        });
    if (!temporary) {
        file.Fail(errno);
        return file;
    }
    file.m_temporary = temporary->path;
    file.m_slot = temporary->slot;
    // A file replaced keeps who may read and write it. Where the file system
    // has no modes to set, the new file has the folder's.
    if (landing->exists)
        ::fchmod(file.m_fd, mode & 0777);
    return file;
}

AtomicFile::~AtomicFile() {
    Abandon();
    DropOld();
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : m_target(std::move(other.m_target)), m_temporary(std::exchange(other.m_temporary, {})),
      m_fd(std::exchange(other.m_fd, -1)), m_error(other.m_error), m_failed(other.m_failed),
      m_notRegular(other.m_notRegular), m_published(other.m_published),
      m_slot(std::exchange(other.m_slot, -1)), m_old(std::exchange(other.m_old, {})),
      m_oldSlot(std::exchange(other.m_oldSlot, -1)) {}

AtomicFile::operator bool() const {
    return !m_failed && (!m_temporary.empty() || m_published);
}

bool AtomicFile::Fail(int error) {
    m_failed = true;
    m_error = error;
    // Gone at once, not when destroyed: a run that goes on (or is killed)
    // after a failed file must not hold a dead one on a full disk.
    Abandon();
    return false;
}

bool AtomicFile::Write(std::span<const std::uint8_t> bytes) {
    return WriteFrom(std::nullopt, bytes);
}

bool AtomicFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    return WriteFrom(offset, bytes);
}

bool AtomicFile::WriteFrom(std::optional<std::uint64_t> offset,
                           std::span<const std::uint8_t> bytes) {
    if (m_failed)
        return false;
    if (m_fd < 0)
        return Fail(EBADF); // prepared already, or never opened
    const std::uint8_t* data = bytes.data();
    std::size_t length = bytes.size();
    while (length > 0) {
        std::size_t chunk = std::min<std::size_t>(length, 1u << 30);
        const long long space = g_spaceForTesting;
        if (space == 0)
            return Fail(ENOSPC);
        if (space > 0)
            chunk = std::min(chunk, static_cast<std::size_t>(space));
        const ssize_t n = offset ? ::pwrite(m_fd, data, chunk, static_cast<off_t>(*offset))
                                 : ::write(m_fd, data, chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(errno);
        if (n == 0)
            return Fail(0);
        if (space > 0)
            g_spaceForTesting -= n;
        data += n;
        length -= static_cast<std::size_t>(n);
        if (offset)
            *offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool AtomicFile::Write(std::string_view bytes) {
    return Write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool AtomicFile::Commit() {
    return Prepare() && Publish();
}

bool AtomicFile::Prepare() {
    if (m_failed)
        return false;
    if (m_fd < 0)
        return Fail(EBADF);
    // Synced before it takes the name: a power cut must not leave an empty file there.
    if (::fsync(m_fd) != 0) {
        const int error = errno;
        ::close(std::exchange(m_fd, -1));
        return Fail(error);
    }
    // close() can be where a network file system says the write failed.
    if (::close(std::exchange(m_fd, -1)) != 0)
        return Fail(errno);
    return true;
}

bool AtomicFile::KeepOld() {
    if (m_failed)
        return false;
    struct stat st {};
    if (::lstat(m_target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return true; // a new file: nothing to keep (anything else fails at the rename)
    const std::optional<OurName> kept = MakeOurName(m_target, [this](const std::string& name) {
        return ::link(m_target.c_str(), name.c_str()) == 0;
    });
    if (!kept)
        return Fail(errno);
    m_old = kept->path;
    m_oldSlot = kept->slot;
    return true;
}

void AtomicFile::RestoreOld() {
    if (!m_published)
        return;
    if (m_old.empty()) {
        ::unlink(m_target.c_str());
    } else if (::rename(m_old.c_str(), m_target.c_str()) == 0) {
        m_old.clear();
        Unregister(std::exchange(m_oldSlot, -1));
    }
    m_published = false;
    SyncFolderOf(m_target);
}

void AtomicFile::DropOld() {
    if (m_old.empty())
        return;
    ::unlink(m_old.c_str());
    m_old.clear();
    Unregister(std::exchange(m_oldSlot, -1));
}

bool AtomicFile::Publish() {
    if (m_failed)
        return false;
    if (m_fd >= 0 || m_temporary.empty())
        return Fail(EBADF); // not prepared
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return Fail(errno);
    m_temporary.clear();
    Unregister(std::exchange(m_slot, -1));
    m_published = true;
    SyncFolderOf(m_target);
    return true;
}

void AtomicFile::Abandon() {
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_temporary.empty())
        ::unlink(std::exchange(m_temporary, {}).c_str());
    Unregister(std::exchange(m_slot, -1));
}

std::string AtomicFile::Reason() const {
    if (m_notRegular)
        return "not a regular file";
    return m_error != 0 ? std::strerror(m_error) : "the disk took only part of it";
}

} // namespace lumisplit
