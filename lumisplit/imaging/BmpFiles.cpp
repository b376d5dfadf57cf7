#include "imaging/BmpFiles.h"

#include "base/AsciiCase.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace lumisplit {

namespace {

// A folder, a pipe or a device: CBmpImage refuses it at once, where opening a
// pipe to look at its first bytes would wait for a writer.
bool NotARegularFile(const std::filesystem::path& name) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(name, ec);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

} // namespace

bool IsBmpFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char signature[2] = {};
    const bool bmp = ::read(fd, signature, 2) == 2 && signature[0] == 'B' && signature[1] == 'M';
    ::close(fd);
    return bmp;
}

bool TakenAsBmp(const std::string& path) {
    const std::filesystem::path name(path);
    std::error_code ec;
    if (NotARegularFile(name) || IsBmpFile(path))
        return true;
    return LowerExtension(path) == ".bmp" && !std::filesystem::is_regular_file(name, ec);
}

bool ReadAsStoredBmp(const std::string& path, BwAsked conversion) {
    return (conversion == BwAsked::kNo && TakenAsBmp(path)) || NotARegularFile(path);
}

} // namespace lumisplit
