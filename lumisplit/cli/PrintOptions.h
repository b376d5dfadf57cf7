#pragma once
// The options that lay out printed shares (--module, --dpi, --paper,
// --dot-gain, --no-marks, --title), shared by `print` and `split --print`.

#include "base/Failure.h"
#include "print/PageLayout.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumisplit::cli {

struct PrintArguments {
    print::PrintOptions layout;
    std::string title;
    std::string output; // the value of the output option, when one is taken
    // Where layout.paper came from: "from --paper", "from the system's
    // default (/etc/papersize)", ...
    std::string paperSource;
    std::optional<Fault> paperNote; // the system's paper could not be used
    // The paper was asked for: by --paper, or by PAPERSIZE or PAPERCONF.
    bool paperAsked = false;
};

struct PrintArgumentsResult {
    PrintArguments arguments;
    std::string error;                    // a usage error, for UsageError()
    std::vector<std::string_view> others; // the arguments that are not print options, in order
    std::vector<std::string_view> given;  // the print options found, in order
};

// Takes the print options out of args (each with its value, in any order)
// and hands every other argument back in `others`. A malformed value (a size
// without a known unit, a dpi out of range, an unknown paper) or an option
// given twice is a usage error. Without --paper, the paper is the system's
// (print::FindSystemPaper). A non-empty outputOption ("--print") is
// taken too, its value checked like -o's and kept in `output`.
PrintArgumentsResult ParsePrintArguments(std::span<const std::string_view> args,
                                         std::string_view outputOption = {});

// Without a paper asked for, the sheets go on the default printer queue's
// paper when a default queue is set and says which it holds (the printer the
// sheets will most likely meet), before /etc/papersize's.
void TakeDefaultQueuesPaper(PrintArguments& arguments);

// Says on stderr which paper the sheets are on and where it came from
// ("lumisplit-cli: print: paper: Letter, from the system's default
// (/etc/papersize)"), after the note on a system paper that was not used.
void ReportPaper(std::string_view command, const PrintArguments& arguments);

// The usage text of the print options, for a subcommand's --help.
std::string PrintOptionsHelp();

// A usage error when output does not end in .pdf, .svg or .png, else empty.
std::string CheckPrintOutput(std::string_view option, std::string_view output);

} // namespace lumisplit::cli
