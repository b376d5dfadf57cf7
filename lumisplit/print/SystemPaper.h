#pragma once
// The system's paper, as Debian's paper library finds it: the PAPERSIZE
// environment variable, else the file PAPERCONF names, else /etc/papersize;
// a file's paper is its first word, whitespace and '#' comments skipped.
// Nothing set or found: A4.

#include "base/Failure.h"
#include "print/Units.h"

#include <optional>
#include <string>

namespace lumisplit::print {

inline constexpr const char* kSystemPaperFile = "/etc/papersize";

// Where the paper may be said: the environment's values, and the system's
// file (another in tests).
struct PaperSettings {
    std::optional<std::string> papersize; // PAPERSIZE
    std::optional<std::string> paperconf; // PAPERCONF
    std::string systemFile = kSystemPaperFile;
};

// This process's environment.
PaperSettings PaperSettingsOfEnvironment();

struct SystemPaper {
    Paper paper;
    std::string source;        // "from the system's default (/etc/papersize)"
    std::optional<Fault> note; // a name we do not know, and A4 taken instead
};

// The paper the settings name. A file is read bounded and only when it is a
// regular file; a name we do not know (or a file that cannot be read) gives
// A4 with a note. An empty PAPERSIZE or PAPERCONF counts as not set.
SystemPaper FindSystemPaper(const PaperSettings& settings);

// A paper name of libpaper's (any case): "a4", "letter", "legal", ...; empty
// for a name we do not lay out.
std::optional<Paper> PaperOfSystemName(std::string_view name);

} // namespace lumisplit::print
