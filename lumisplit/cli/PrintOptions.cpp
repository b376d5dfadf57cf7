/*
 * Separates the print-layout options from the other arguments, checks their values, picks the
 * paper and reports it. ParsePrintArguments walks the arguments once and stops at the first usage
 * error. It passes the remaining arguments on in order, for the subcommand's own parser. After the
 * loop it takes the paper from --paper or the system settings, then weighs the module and dot-gain
 * sizes at the resolution now known. TakeDefaultQueuesPaper may then replace a system paper with
 * the default queue's. ReportPaper prints the outcome, so it belongs after both.
 */
#include "cli/PrintOptions.h"

#include "base/Numbers.h"
#include "base/Utf8.h"
#include "jobs/PrintJob.h"
#include "print/OutputFiles.h"
#include "print/SystemPaper.h"

#include <algorithm>
#include <iostream>

namespace lumisplit::cli {

namespace {

std::string SizeError(std::string_view option, std::string_view value) {
    return std::string(option) + ": '" + std::string(value) +
           "' is not a size (a number followed by mm, in or dots, e.g. 0.5mm)";
}

// A size past the largest paper could never print; refused rather than
// clamped, so that no message names a size nobody typed.
std::string OverLargest(std::string_view option, std::string_view value,
                        const print::Length& length, int dpi) {
    // Both sides are compared in printer dots at the same dpi, so a size given in dots and one
    // given in mm or in are weighed alike.
    if (length.Dots(dpi) <= print::kMaxPaperMm / print::kMillimetresPerInch * dpi)
        return {};
    return std::string(option) + ": '" + std::string(value) + "' is more than " +
           print::FormatMillimetres(print::kMaxPaperMm) + ", the largest paper side";
}

} // namespace

PrintArgumentsResult ParsePrintArguments(std::span<const std::string_view> args,
                                         std::string_view outputOption) {
    PrintArgumentsResult result;
    print::PrintOptions& layout = result.arguments.layout;
    // seen is the result's given list, so the options found are handed back in order.
    std::vector<std::string_view>& seen = result.given;
    // The raw texts are kept so that a size refused after the loop is quoted as the user typed it.
    std::string_view moduleText;
    std::string_view dotGainText;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // With an empty outputOption nothing matches here, so the output option is taken only when
        // the caller names one, such as "--print".
        const bool isOutput = !outputOption.empty() && arg == outputOption;
        const bool takesValue = arg == "--module" || arg == "--dpi" || arg == "--paper" ||
                                arg == "--dot-gain" || arg == "--title" || isOutput;
        if (!takesValue && arg != "--no-marks") {
            result.others.push_back(arg);
            continue;
        }
        // Duplicates are found by exact text before the value is read, so "--dpi 300 --dpi 600"
        // fails at the second --dpi.
        if (std::find(seen.begin(), seen.end(), arg) != seen.end()) {
            result.error = std::string(arg) + " is given twice";
            return result;
        }
        seen.push_back(arg);
        if (arg == "--no-marks") {
            layout.marks = false;
            continue;
        }
        if (i + 1 == args.size()) {
            result.error = std::string(arg) + " needs a value";
            return result;
        }
        const std::string_view value = args[++i];
        if (isOutput) {
            result.error = CheckPrintOutput(arg, value);
            if (!result.error.empty())
                return result;
            result.arguments.output = value;
        } else if (arg == "--module" || arg == "--dot-gain") {
            const std::optional<print::Length> length = print::ParseLength(value);
            if (!length) {
                result.error = SizeError(arg, value);
                return result;
            }
            if (arg == "--module") {
                layout.module = *length;
                moduleText = value;
            } else {
                layout.dotGain = *length;
                dotGainText = value;
            }
        } else if (arg == "--dpi") {
            const std::optional<int> dpi = ParseWhole<int>(value);
            // Both limits are inclusive.
            if (!dpi || *dpi < print::kMinDpi || *dpi > print::kMaxDpi) {
                result.error = "--dpi: '" + std::string(value) + "' is not a whole number from " +
                               std::to_string(print::kMinDpi) + " to " +
                               std::to_string(print::kMaxDpi);
                return result;
            }
            layout.dpi = *dpi;
        } else if (arg == "--paper") {
            const std::optional<print::Paper> paper = print::ParsePaper(value);
            if (!paper) {
                result.error = "--paper: '" + std::string(value) +
                               "' is not a paper (a4, letter or WIDTHxHEIGHTmm with sides up to " +
                               print::FormatMillimetres(print::kMaxPaperMm) + ", e.g. 100x150mm)";
                return result;
            }
            layout.paper = *paper;
        } else {
            // Drawn on every sheet, so it must be text; not echoed, being no text.
            if (!IsValidUtf8(value)) {
                result.error = "--title: the text given is not valid UTF-8";
                return result;
            }
            result.arguments.title = value;
        }
    }
    // PAPERSIZE or PAPERCONF in the environment also counts as asked, which later keeps
    // TakeDefaultQueuesPaper from overriding the paper.
    if (std::find(seen.begin(), seen.end(), "--paper") == seen.end()) {
        const print::PaperSettings settings = print::PaperSettingsOfEnvironment();
        result.arguments.paperAsked = settings.papersize || settings.paperconf;
        print::SystemPaper system = print::FindSystemPaper(settings);
        layout.paper = std::move(system.paper);
        result.arguments.paperSource = std::move(system.source);
        result.arguments.paperNote = std::move(system.note);
    } else {
        result.arguments.paperSource = "from --paper";
        result.arguments.paperAsked = true;
    }
    // Weighed once the resolution is known: a size in dots depends on it.
    if (layout.module)
        result.error = OverLargest("--module", moduleText, *layout.module, layout.dpi);
    // The module is weighed only when given. The dot gain is weighed only if the module passed, so
    // the first error found is kept.
    if (result.error.empty())
        result.error = OverLargest("--dot-gain", dotGainText, layout.dotGain, layout.dpi);
    return result;
}

void TakeDefaultQueuesPaper(PrintArguments& arguments) {
    // A paper from --paper or from the environment wins over the queue's.
    if (arguments.paperAsked)
        return;
    // No print service, or no default queue: the system's paper stands.
    const Result<print::Queue> queue = jobs::FindPrintQueue({});
    // A queue that does not say its paper leaves the system's paper and its note in place.
    if (!queue || !queue->paper)
        return;
    arguments.layout.paper = *queue->paper;
    arguments.paperSource = "from the default printer queue " + queue->name;
    // The note explained the system paper, which is no longer the one used.
    arguments.paperNote.reset();
}

void ReportPaper(std::string_view command, const PrintArguments& arguments) {
    // The note on the unusable system paper comes first, then the paper line.
    if (arguments.paperNote)
        std::cerr << "lumisplit-cli: " << command << ": " << arguments.paperNote->Text() << '\n';
    std::cerr << "lumisplit-cli: " << command << ": paper: " << arguments.layout.paper.name << ", "
              << arguments.paperSource << '\n';
}

std::string PrintOptionsHelp() {
    return "  --module SIZE    the side of one share pixel on paper; SIZE is a number\n"
           "                   followed by mm, in or dots (printer dots at --dpi), snapped\n"
           "                   to whole printer dots (default: the largest whole number of\n"
           "                   dots that fits the paper, at most 0.5mm)\n"
           "  --dpi N          the printer's resolution, 72 to 9600 (default 600)\n"
           "  --paper PAPER    a4, letter, or WIDTHxHEIGHTmm such as 100x150mm (default:\n"
           "                   the system's paper, as PAPERSIZE, the file PAPERCONF names\n"
           "                   or /etc/papersize say; else a4)\n"
           "  --dot-gain SIZE  draw black areas this much smaller on every side, for toner\n"
           "                   that spreads (default 0); find it with --calibration\n"
           "  --no-marks       leave out the registration marks\n"
           "  --title TEXT     a first label line on every sheet\n";
}

std::string CheckPrintOutput(std::string_view option, std::string_view output) {
    // Checked first, so the message does not quote an empty name.
    if (output.empty())
        return std::string(option) + " needs a file name";
    // The format is taken from the file name's ending.
    if (!print::FormatOfPath(std::string(output)))
        return std::string(option) + ": '" + std::string(output) +
               "' must end in .pdf, .svg or .png";
    return {};
}

} // namespace lumisplit::cli
