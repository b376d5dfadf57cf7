// lumisplit-cli scan: a printed share read back from a scan or photograph of
// its sheet.

#include "cli/Cli.h"
#include "cli/TerminalHost.h"
#include "jobs/ScanJob.h"
#include "print/Units.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <string>

namespace lumisplit::cli {

namespace {

// This is the whole help for scan, printed unchanged by --help or -h.
constexpr const char* kScanUsage =
    "Usage: lumisplit-cli scan PAGE -o SHARE.bmp [--module SIZE] [--set FOLDER]\n"
    "\n"
    "Reads a share back from a scan or photograph of a sheet that 'print' made\n"
    "(PNG, JPEG, TIFF, WebP, GIF or BMP; rasterise a PDF page first): finds the\n"
    "four registration marks, undoes the perspective between them, finds the\n"
    "module grid and judges every module black or white against the paper\n"
    "around it. Writes the share as a 1-bit picture: BMP, or PNG when SHARE ends\n"
    "in .png. Scan at 300 dpi or more, at least 3 pixels a module.\n"
    "\n"
    "Options:\n"
    "  -o SHARE         the file to write (required; never the page itself)\n"
    "  --module SIZE    the module the sheet was printed with, as print's --module\n"
    "                   took it (0.5mm, 0.02in; a bare number is millimetres);\n"
    "                   without it the module is measured from the page\n"
    "  --set FOLDER     the share set's folder: its description gives the share's\n"
    "                   size, and the share read is checked against the set's\n"
    "                   (default: a description in SHARE's folder, if any)\n"
    "  --help           show this text\n"
    "\n"
    "Exit status: 0 success, 1 refused or failed, 2 wrong command line.\n";

// "0.5", "0.5mm", "0.02in": a module above 0 and at most 10 mm.
std::optional<double> ParseModule(std::string_view text) {
    // A bare number is tried first. from_chars must consume the whole text, so "0.5" gives 0.5 mm.
    // "0.5mm" stops at 'm' and falls through to ParseLength.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    std::optional<double> millimetres;
    if (error == std::errc() && end == text.data() + text.size())
        millimetres = value;
    else if (const std::optional<print::Length> length = print::ParseLength(text);
             length && length->unit != print::LengthUnit::kDot)
        millimetres = length->unit == print::LengthUnit::kInch
                          ? length->value * print::kMillimetresPerInch
                          : length->value;
    // isfinite rejects the "inf" and "nan" that from_chars accepts. The range is 0 exclusive to 10
    // mm inclusive, so "10" passes and "10.01" does not.
    if (!millimetres || !std::isfinite(*millimetres) || *millimetres <= 0 || *millimetres > 10)
        return std::nullopt;
    return millimetres;
}

} // namespace

// This fills a jobs::ScanRequest straight from the arguments and hands it to jobs::RunScan. --help
// counts only if no earlier argument has already ended the loop with an error.
int RunScan(std::span<const std::string_view> args) {
    jobs::ScanRequest request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kScanUsage;
            return kExitOk;
        }
        const bool takesValue = arg == "-o" || arg == "--module" || arg == "--set";
        // An empty next argument counts as missing, so -o "" is refused here instead of leaving
        // output empty.
        if (takesValue && (i + 1 == args.size() || args[i + 1].empty()))
            return UsageError("scan: " + std::string(arg) + " needs a value");
        if (arg == "-o") {
            if (!request.output.empty())
                return UsageError("scan: -o is given twice");
            request.output = args[++i];
        } else if (arg == "--module") {
            if (request.moduleMm)
                return UsageError("scan: --module is given twice");
            // A rejected size leaves moduleMm empty, but the command returns at once, so the twice
            // check above only ever sees accepted sizes.
            request.moduleMm = ParseModule(args[++i]);
            if (!request.moduleMm)
                return UsageError("scan: --module '" + std::string(args[i]) +
                                  "' is no module size (e.g. 0.5mm, 0.02in; at most 10 mm)");
        } else if (arg == "--set") {
            if (request.setFolder)
                return UsageError("scan: --set is given twice");
            request.setFolder = std::string(args[++i]);
        } else if (arg.size() > 1 && arg.front() == '-') {
            return UsageError("scan: unknown option '" + std::string(arg) + "'");
        } else if (request.page.empty()) {
            request.page = arg;
        } else {
            return UsageError("scan: only one page, but '" + std::string(arg) + "' follows '" +
                              request.page + "'");
        }
    }
    if (request.page.empty())
        return UsageError("scan: no page given");
    if (request.output.empty())
        return UsageError("scan: no output file given (-o SHARE.bmp)");

    // The host is named "scan" and passed to the job, which uses it while scanning.
    TerminalHost host("scan");
    const jobs::ScanResult result = jobs::RunScan(request, host);
    // The "Wrote" line with ScanText appears only on success; ReportEnd handles every other
    // outcome.
    if (result.Done())
        std::cout << "Wrote " << request.output << ": " << jobs::ScanText(result);
    return ReportEnd(result);
}

} // namespace lumisplit::cli
