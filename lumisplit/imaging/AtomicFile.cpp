#include "imaging/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lumisplit {

namespace {

// As many links as the kernel follows before it says ELOOP.
constexpr int kMaxLinks = 40;
// Names taken by other writers (or left by a crash) before we give up.
constexpr int kMaxNameAttempts = 100;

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
    static std::atomic<unsigned> counter{0};
    const std::string prefix = file.m_target + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 1;; ++attempt) {
        std::string name = prefix + std::to_string(counter++);
        file.m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file.m_fd >= 0) {
            file.m_temporary = std::move(name);
            break;
        }
        if (errno != EEXIST || attempt == kMaxNameAttempts) {
            file.Fail(errno);
            return file;
        }
    }
    // A file replaced keeps who may read and write it. Where the file system
    // has no modes to set, the new file has the folder's.
    if (landing->exists)
        ::fchmod(file.m_fd, mode & 0777);
    return file;
}

AtomicFile::~AtomicFile() {
    Abandon();
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : m_target(std::move(other.m_target)), m_temporary(std::exchange(other.m_temporary, {})),
      m_fd(std::exchange(other.m_fd, -1)), m_error(other.m_error), m_failed(other.m_failed),
      m_notRegular(other.m_notRegular), m_published(other.m_published) {}

AtomicFile::operator bool() const {
    return !m_failed && (!m_temporary.empty() || m_published);
}

bool AtomicFile::Fail(int error) {
    m_failed = true;
    m_error = error;
    return false;
}

bool AtomicFile::Write(std::span<const std::uint8_t> bytes) {
    if (m_failed)
        return false;
    if (m_fd < 0)
        return Fail(EBADF); // prepared already, or never opened
    const std::uint8_t* data = bytes.data();
    std::size_t length = bytes.size();
    while (length > 0) {
        const ssize_t n = ::write(m_fd, data, std::min<std::size_t>(length, 1u << 30));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(errno);
        if (n == 0)
            return Fail(0);
        data += n;
        length -= static_cast<std::size_t>(n);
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

bool AtomicFile::Publish() {
    if (m_failed)
        return false;
    if (m_fd >= 0 || m_temporary.empty())
        return Fail(EBADF); // not prepared
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return Fail(errno);
    m_temporary.clear();
    m_published = true;
    SyncFolderOf(m_target);
    return true;
}

void AtomicFile::Abandon() {
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_temporary.empty())
        ::unlink(std::exchange(m_temporary, {}).c_str());
}

std::string AtomicFile::Reason() const {
    if (m_notRegular)
        return "not a regular file";
    return m_error != 0 ? std::strerror(m_error) : "the disk took only part of it";
}

} // namespace lumisplit
