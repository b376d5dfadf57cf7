// Reading the description beside a set of shares: a regular file of at most
// kMaxDescriptionBytes, weighed before its bytes are read.

#include "shares/SetDescription.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lumisplit {

namespace {

// Closes the descriptor on every way out.
struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::string DescriptionPath(const std::string& folder) {
    return (std::filesystem::path(folder) / kSetDescriptionName).string();
}

Result<std::optional<SetDescription>> ReadSetDescription(const std::string& folder) {
    const std::string file = DescriptionPath(folder);
    // Non-blocking, so that a pipe in its place cannot hold us before fstat refuses it.
    const OpenFile in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) {
        if (errno == ENOENT)
            return std::optional<SetDescription>(); // an older set, or one written without a
                                                    // description
        return MakeFault(Failure::kDescriptionCannotRead, {file, std::strerror(errno)});
    }
    struct stat status {};
    if (::fstat(in.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return MakeFault(Failure::kDescriptionCannotRead, {file, "it is not a regular file"});
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > kMaxDescriptionBytes) {
        return MakeFault(Failure::kDescriptionTooLarge,
                         {file, std::to_string(size), std::to_string(kMaxDescriptionBytes)});
    }
    std::string text(size, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(in.fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            return MakeFault(Failure::kDescriptionCannotRead, {file, std::strerror(errno)});
        }
        if (n == 0)
            break; // cut short since fstat: parse what is there
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    Result<SetDescription> parsed = ParseDescription(text, file);
    if (!parsed)
        return std::move(parsed).fault();
    return std::optional<SetDescription>(std::move(*parsed));
}

} // namespace lumisplit
