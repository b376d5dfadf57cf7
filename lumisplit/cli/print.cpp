// lumisplit-cli print: share files onto paper-sized PDF, SVG or PNG sheets at
// their true physical size, or the calibration sheet that finds the settings.

#include "base/Limits.h"
#include "base/Utf8.h"
#include "cli/Cli.h"
#include "cli/PrintOptions.h"
#include "cli/TerminalHost.h"
#include "jobs/PrintJob.h"
#include "print/OutputFiles.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace lumisplit::cli {

namespace {

constexpr const char* kUsage =
    "Usage: lumisplit-cli print SHARE... -o OUT.pdf|OUT.svg|OUT.png [--module SIZE]\n"
    "                          [--dpi N] [--paper PAPER] [--dot-gain SIZE] [--no-marks]\n"
    "                          [--title TEXT] [--scheme TEXT]\n"
    "       lumisplit-cli print SHARE... --lp[=QUEUE] [-o OUT.pdf] [options]\n"
    "       lumisplit-cli print --calibration -o OUT [--dpi N] [--paper PAPER]\n"
    "\n"
    "Lays each share on a sheet of its own, every share pixel a square module of\n"
    "whole printer dots, every share at the same place, with registration marks,\n"
    "a label (share, count, scheme, the set's id, module size) and a scale bar.\n"
    "Print the sheets at 100 %, never \"fit to page\": the scale bar must measure\n"
    "its length. A PDF holds one page per share; SVG and PNG give one file per\n"
    "share, OUT-1.svg, OUT-2.svg, ... The paths written are printed. The shares\n"
    "may be BMP or PNG files, as split writes them.\n"
    "\n"
    "Options:\n"
    "  -o OUT           the file to write; its extension chooses the format\n"
    "  --lp[=QUEUE]     send the sheets to a printer queue (CUPS; default: the\n"
    "                   default queue) as one job at 100 %, on the queue's paper\n"
    "                   unless --paper is given; a sheet larger than the queue's\n"
    "                   paper is refused before anything is sent. -o then names\n"
    "                   a PDF to keep, and may be left out\n";

// This is the end of the help. It continues the option list after PrintOptionsHelp() and closes
// with the exit statuses that kExitOk, Refused and UsageError stand for.
constexpr const char* kMoreOptions =
    "  --scheme TEXT    the scheme for the labels, e.g. \"(3,5)\" (default: what the\n"
    "                   shares' set says of itself; (?,N) for N shares of no known set)\n"
    "  --calibration    write one sheet of test patches at several module sizes and\n"
    "                   dot-gain allowances instead; print it twice on film and lay\n"
    "                   one copy over the other as the sheet explains\n"
    "  --help           show this text\n"
    "\n"
    "Exit status: 0 success, 1 refused or failed, 2 wrong command line.\n";

} // namespace

// This runs the print subcommand and answers an exit status. ParsePrintArguments takes the layout
// options, and the loop here takes what is left. The command then branches to one calibration
// sheet, or to jobs::RunPrint for the shares, and reports paths and paper at the end.
int RunPrint(std::span<const std::string_view> args) {
    // Help is looked for before any parsing, so "print --bogus --help" still shows the help and
    // exits 0.
    for (const std::string_view arg : args)
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << PrintOptionsHelp() << kMoreOptions;
            return kExitOk;
        }
    // Options ParsePrintArguments does not know are left in parsed.others. parsed.given lists
    // which of its own options appeared; the calibration and --paper checks below read it.
    PrintArgumentsResult parsed = ParsePrintArguments(args);
    if (!parsed.error.empty())
        return UsageError("print: " + parsed.error);
    std::string output;
    std::optional<std::string> scheme;
    std::optional<std::string> queue;
    bool calibration = false;
    std::vector<std::string> paths;
    const std::vector<std::string_view>& others = parsed.others;
    for (std::size_t i = 0; i < others.size(); ++i) {
        const std::string_view arg = others[i];
        // The missing value is caught before either branch reads others[++i], so a trailing "-o"
        // gives "needs a value" instead of reading past the end.
        if ((arg == "-o" || arg == "--scheme") && i + 1 == others.size())
            return UsageError("print: " + std::string(arg) + " needs a value");
        if (arg == "-o") {
            if (!output.empty())
                return UsageError("print: -o is given twice");
            // The ++i consumes the value, so it is not also taken as a share path. A value
            // starting with '-' is accepted as a file name.
            output = others[++i];
            if (const std::string error = CheckPrintOutput("-o", output); !error.empty())
                return UsageError("print: " + error);
        } else if (arg == "--scheme") {
            if (scheme)
                return UsageError("print: --scheme is given twice");
            scheme = others[++i];
            if (!IsValidUtf8(*scheme))
                return UsageError("print: --scheme: the text given is not valid UTF-8");
        } else if (arg == "--lp" || arg.starts_with("--lp=")) {
            if (queue)
                return UsageError("print: --lp is given twice");
            // Bare --lp gives an empty name, meaning the default queue. "--lp=office" gives
            // "office", because substr(5) drops the five characters "--lp=". An empty name
            // therefore comes only from bare --lp, since "--lp=" is refused just below.
            queue = arg == "--lp" ? std::string() : std::string(arg.substr(5));
            if (arg != "--lp" && queue->empty())
                return UsageError("print: --lp= needs a queue's name");
        } else if (arg == "--calibration") {
            calibration = true;
        } else if (arg.size() > 1 && arg.front() == '-') {
            return UsageError("print: unknown option '" + std::string(arg) + "'");
        } else {
            paths.emplace_back(arg);
        }
    }
    if (output.empty() && !queue)
        return UsageError("print: no output given (-o OUT.pdf, OUT.svg or OUT.png, or --lp)");
    // With --lp, -o is optional, but when given its extension must choose PDF, since that is the
    // one form a queue is sent.
    if (queue && !output.empty() && print::FormatOfPath(output) != print::PrintFormat::kPdf)
        return UsageError("print: --lp sends a PDF; -o must name a .pdf file");

    // Sheets sent to a queue go on that queue's paper; others on the default queue's.
    if (!queue)
        TakeDefaultQueuesPaper(parsed.arguments);
    // This is a reference into parsed.arguments, so it sees the paper as TakeDefaultQueuesPaper
    // left it.
    const print::PrintOptions& layout = parsed.arguments.layout;
    if (calibration) {
        // all_of is true on an empty list, so a calibration with no layout options passes. Any
        // recorded option other than --dpi or --paper makes it false.
        const bool onlyPaper =
            std::all_of(parsed.given.begin(), parsed.given.end(), [](std::string_view option) {
                return option == "--dpi" || option == "--paper";
            });
        if (!paths.empty() || scheme || queue || !onlyPaper)
            return UsageError("print: --calibration takes only -o, --dpi and --paper");
        const Result<jobs::CalibrationSheet> sheet =
            jobs::PlanCalibrationSheet(layout.dpi, layout.paper);
        if (!sheet)
            return Refused(sheet.fault());
        // Only success is checked here. The path printed next is -o as given, not the returned
        // list.
        if (const Result<std::vector<std::string>> written =
                jobs::WriteCalibrationSheet(*sheet, output);
            !written)
            return Refused(written.fault());
        ReportPaper("print", parsed.arguments);
        std::cout << output << '\n';
        // The flush comes before the stream test, so a failed write to stdout, such as a closed
        // pipe, ends as kExitFailed instead of success.
        std::cout.flush();
        return std::cout ? kExitOk : kExitFailed;
    }

    if (paths.empty())
        return UsageError("print: no share given");
    // The number of share paths is capped at kMaxParticipants, the most one set can hold.
    if (paths.size() > static_cast<std::size_t>(kMaxParticipants))
        return UsageError("print: at most " + std::to_string(kMaxParticipants) +
                          " shares make one set, " + std::to_string(paths.size()) + " given");
    std::optional<jobs::QueueTarget> target;
    if (queue) {
        const bool paperGiven =
            std::find(parsed.given.begin(), parsed.given.end(), "--paper") != parsed.given.end();
        // An explicit --paper asks for that paper (kAsked). Otherwise the queue's own paper is
        // used (kQueues), as the usage describes.
        target = jobs::QueueTarget{*queue, paperGiven ? jobs::QueueTarget::Paper::kAsked
                                                      : jobs::QueueTarget::Paper::kQueues};
    }
    const jobs::PrintResult result =
        jobs::RunPrint({.shares = paths,
                        .scheme = scheme,
                        .sheets = {parsed.arguments.layout, parsed.arguments.title},
                        .output = output,
                        .queue = target});
    // The size and paper are said only on success with a size to report. queuePaper, when set,
    // names the paper the queue chose instead of the one from the arguments.
    if (result.Done() && !result.printedSize.empty()) {
        std::cerr << "lumisplit-cli: print: " << result.printedSize << '\n';
        if (result.queuePaper)
            std::cerr << "lumisplit-cli: print: paper: " << result.queuePaper->name
                      << ", from the printer queue " << result.queue << '\n';
        else
            ReportPaper("print", parsed.arguments);
    }
    // Paths are listed whatever the outcome, so files written before a failure still show.
    for (const std::string& path : result.written)
        std::cout << path << '\n';
    if (result.job > 0) {
        // As the print service names a job, so that it can be followed or cancelled.
        std::cerr << "lumisplit-cli: print: sent to the printer queue " << result.queue
                  << "; print it at 100 %\n";
        // This prints the queue and job joined by a dash: queue "office", job 42 gives
        // "office-42".
        std::cout << result.queue << '-' << result.job << '\n';
    }
    // ReportEnd turns the result into the exit status, 0 or 1.
    return ReportEnd(result);
}

} // namespace lumisplit::cli
