#include "print/SystemPaper.h"

#include "base/AsciiCase.h"
#include "base/Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumisplit::print {

namespace {

// A paper file holds one word and perhaps comments: this much is plenty, and
// a file of anything else is never read further.
constexpr std::size_t kMaxPaperFileBytes = 256;
// A name longer than any paper's is shown cut to this.
constexpr std::size_t kMaxShownName = 40;

struct NamedPaper {
    const char* name;
    Paper paper;
};

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The first word of a paper file, whitespace and '#' comments skipped, and
// where it ends.
struct Word {
    std::string text;
    std::size_t end = 0;
};

Word FirstWord(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsSpace(text[at])) {
            ++at;
        } else if (text[at] == '#') {
            while (at < text.size() && text[at] != '\n')
                ++at;
        } else {
            break;
        }
    }
    std::size_t end = at;
    while (end < text.size() && !IsSpace(text[end]))
        ++end;
    return {std::string(text.substr(at, end - at)), end};
}

// The text of a regular file, at most kMaxPaperFileBytes + 1 bytes of it
// (one more tells a file that was cut); a FIFO or device is never waited on.
struct FileText {
    std::string text;
    int error = 0; // errno when the file could not be read
};

FileText ReadBounded(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {{}, errno};
    FileText result;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        result.error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    } else {
        std::array<char, kMaxPaperFileBytes + 1> buffer{};
        std::size_t filled = 0;
        while (filled < buffer.size()) {
            const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                result.error = errno;
                break;
            }
            if (got == 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        result.text.assign(buffer.data(), filled);
    }
    ::close(fd);
    return result;
}

// The paper called name in `where` ("the PAPERSIZE environment variable");
// `place` names where for a note ("PAPERSIZE").
SystemPaper Named(const std::string& name, const std::string& where, const std::string& place) {
    if (const std::optional<Paper> paper = PaperOfSystemName(name))
        return {*paper, "from " + where, std::nullopt};
    std::string shown = ReplaceInvalidUtf8(name.substr(0, kMaxShownName));
    if (name.size() > kMaxShownName)
        shown += "...";
    return {A4(), "as " + where + " names no paper we know",
            MakeFault(Failure::kPrintSystemPaperUnknown, {place, shown})};
}

SystemPaper FromFile(const std::string& path, const std::string& where) {
    const FileText file = ReadBounded(path);
    if (file.error == ENOENT)
        return {A4(), "as no paper is set (" + path + " does not exist)", std::nullopt};
    if (file.error != 0)
        return {A4(), "as " + where + " cannot be read",
                MakeFault(Failure::kPrintSystemPaperUnread, {path, std::strerror(file.error)})};
    const Word word = FirstWord(file.text);
    if (word.end >= kMaxPaperFileBytes) // cut, or past what a paper file holds
        return {A4(), "as " + where + " cannot be read",
                MakeFault(Failure::kPrintSystemPaperUnread,
                          {path, "no paper name in its first " +
                                     std::to_string(kMaxPaperFileBytes) + " bytes"})};
    if (word.text.empty())
        return {A4(), "as no paper is set (" + path + " names none)", std::nullopt};
    return Named(word.text, where, path);
}

} // namespace

PaperSettings PaperSettingsOfEnvironment() {
    return {Variable("PAPERSIZE"), Variable("PAPERCONF"), kSystemPaperFile};
}

std::optional<Paper> PaperOfSystemName(std::string_view name) {
    constexpr double kInch = kMillimetresPerInch;
    // Sizes as libpaper's table gives them.
    static const NamedPaper kPapers[] = {
        {"a4", A4()},
        {"letter", Letter()},
        {"a3", {"A3", 297, 420, false}},
        {"a5", {"A5", 148, 210, false}},
        {"b5", {"B5", 176, 250, false}},
        {"legal", {"Legal", 8.5 * kInch, 14 * kInch, true}},
        {"executive", {"Executive", 7.25 * kInch, 10.5 * kInch, true}},
        {"tabloid", {"Tabloid", 11 * kInch, 17 * kInch, true}},
        {"11x17", {"Tabloid", 11 * kInch, 17 * kInch, true}},
    };
    const std::string lower = LowerAscii(name);
    for (const NamedPaper& known : kPapers)
        if (lower == known.name)
            return known.paper;
    return std::nullopt;
}

SystemPaper FindSystemPaper(const PaperSettings& settings) {
    if (settings.papersize)
        return Named(*settings.papersize, "the PAPERSIZE environment variable", "PAPERSIZE");
    if (settings.paperconf)
        return FromFile(*settings.paperconf,
                        "the file PAPERCONF names (" + *settings.paperconf + ")");
    return FromFile(settings.systemFile, "the system's default (" + settings.systemFile + ")");
}

} // namespace lumisplit::print
