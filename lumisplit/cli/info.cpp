// lumisplit-cli info: what a share set says of itself.

#include "cli/Cli.h"
#include "cli/TerminalHost.h"
#include "jobs/InfoJob.h"

#include <iostream>
#include <string>

namespace lumisplit::cli {

namespace {

constexpr const char* kUsage =
    "Usage: lumisplit-cli info SHARE|FOLDER [--json]\n"
    "\n"
    "Prints what a share set says of itself: the description lumisplit-set.json\n"
    "that split writes beside the shares (the set's id, printed on its sheets,\n"
    "the scheme, method, m and contrast, the secret's and the shares' sizes, each\n"
    "share's file and a hash of its pixels, the version and the date; never a\n"
    "pixel of the secret). Given a share, also which share of the set it is and\n"
    "whether its pixels are still those written.\n"
    "\n"
    "Options:\n"
    "  --json           print the description itself\n"
    "  --help           show this text\n"
    "\n"
    "Exit status: 0 success, 1 no description or refused, 2 wrong command line.\n";

} // namespace

// Takes one share or folder path and an optional --json, then prints the set's description or a
// readable summary of it.
int RunInfo(std::span<const std::string_view> args) {
    std::string path;
    bool json = false;
    // This loop has no "--", so a path starting with '-' (other than a lone "-") is refused as an
    // option.
    for (const std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return kExitOk;
        }
        // A second --json is refused, whereas basis accepts repeats.
        if (arg == "--json") {
            if (json)
                return UsageError("info: --json is given twice");
            json = true;
        } else if (arg.size() > 1 && arg.front() == '-') {
            return UsageError("info: unknown option '" + std::string(arg) + "'");
        } else if (path.empty()) {
            path = arg;
        } else {
            return UsageError("info: only one share or folder, but '" + std::string(arg) +
                              "' follows '" + path + "'");
        }
    }
    if (path.empty())
        return UsageError("info: no share or folder given");
    const jobs::InfoResult result = jobs::RunInfo(path);
    // Nothing goes to stdout without a set; ReportEnd still prints the job's notes and failures
    // and picks the status.
    if (result.set) {
        std::string text = json ? DescriptionText(*result.set) : jobs::InfoText(result);
        // A final newline is added when the text lacks one, so that the next shell prompt starts
        // on a line of its own.
        if (!text.ends_with('\n'))
            text += '\n';
        std::cout << text;
    }
    return ReportEnd(result);
}

} // namespace lumisplit::cli
