#include "cli/PrintOptions.h"

#include "base/Numbers.h"
#include "base/Report.h"
#include "cli/Cli.h"
#include "print/Render.h"
#include "print/SetId.h"
#include "random/RandomSource.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace lumisplit::cli {

namespace {

std::string SizeError(std::string_view option, std::string_view value) {
    return std::string(option) + ": '" + std::string(value) +
           "' is not a size (a number followed by mm, in or dots, e.g. 0.5mm)";
}

} // namespace

PrintArgumentsResult ParsePrintArguments(std::span<const std::string_view> args,
                                         std::string_view outputOption) {
    PrintArgumentsResult result;
    print::PrintOptions& layout = result.arguments.layout;
    std::vector<std::string_view>& seen = result.given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool isOutput = !outputOption.empty() && arg == outputOption;
        const bool takesValue = arg == "--module" || arg == "--dpi" || arg == "--paper" ||
                                arg == "--dot-gain" || arg == "--title" || isOutput;
        if (!takesValue && arg != "--no-marks") {
            result.others.push_back(arg);
            continue;
        }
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
            if (arg == "--module")
                layout.module = *length;
            else
                layout.dotGain = *length;
        } else if (arg == "--dpi") {
            const std::optional<int> dpi = ParseWhole<int>(value);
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
                               "' is not a paper (a4, letter or WIDTHxHEIGHTmm, e.g. 100x150mm)";
                return result;
            }
            layout.paper = *paper;
        } else {
            result.arguments.title = value;
        }
    }
    return result;
}

std::string PrintOptionsHelp() {
    return "  --module SIZE    the side of one share pixel on paper (default 0.5mm); SIZE is a\n"
           "                   number followed by mm, in or dots (printer dots at --dpi),\n"
           "                   snapped to whole printer dots\n"
           "  --dpi N          the printer's resolution, 72 to 9600 (default 600)\n"
           "  --paper PAPER    a4 (default), letter, or WIDTHxHEIGHTmm such as 100x150mm\n"
           "  --dot-gain SIZE  draw black areas this much smaller on every side, for toner\n"
           "                   that spreads (default 0); find it with --calibration\n"
           "  --no-marks       leave out the registration marks\n"
           "  --title TEXT     a first label line on every sheet\n";
}

std::string CheckPrintOutput(std::string_view option, std::string_view output) {
    if (output.empty())
        return std::string(option) + " needs a file name";
    if (!print::FormatOfPath(std::string(output)))
        return std::string(option) + ": '" + std::string(output) +
               "' must end in .pdf, .svg or .png";
    return {};
}

std::optional<PrintJob> PlanPrint(const std::vector<const CBmpImage*>& shares,
                                  const std::vector<std::string>& names, const std::string& scheme,
                                  const PrintArguments& arguments) {
    int columns = 0;
    int rows = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        if (!shares[i]->HasPixels() || shares[i]->Width() == 0 || shares[i]->Height() == 0) {
            Report(Failure::kPrintNoPixels, {names[i]});
            return std::nullopt;
        }
        columns = std::max(columns, shares[i]->Width());
        rows = std::max(rows, shares[i]->Height());
    }
    const std::string what = std::to_string(shares.size()) +
                             (shares.size() == 1 ? " share of " : " shares of ") +
                             std::to_string(columns) + " x " + std::to_string(rows) + " pixels";
    std::optional<print::SheetPlan> plan = print::PlanSheets(columns, rows, arguments.layout, what);
    if (!plan)
        return std::nullopt;
    const std::optional<print::PrintFormat> format = print::FormatOfPath(arguments.output);
    if (format && !print::PagesFit(arguments.output, *format, static_cast<int>(shares.size()),
                                   plan->pageWidth, plan->pageHeight))
        return std::nullopt;
    SystemRandom random;
    const std::string setId = print::NewSetId(random);
    PrintJob job{*plan, shares, {}};
    for (std::size_t i = 0; i < shares.size(); ++i)
        job.labels.push_back({static_cast<int>(i) + 1, static_cast<int>(shares.size()), scheme,
                              setId, arguments.title,
                              std::filesystem::path(names[i]).filename().string()});
    return job;
}

int RunPrintJob(const PrintJob& job, const std::string& output) {
    const print::PrintFormat format = *print::FormatOfPath(output);
    const int count = static_cast<int>(job.shares.size());
    const bool written = print::WritePages(output, format, count, true, [&job](int index) {
        return print::SharePage(job.plan, *job.shares[index], job.labels[index]);
    });
    if (!written)
        return kExitFailed;
    for (const std::string& path : print::OutputPaths(output, format, count, true))
        std::cout << path << '\n';
    std::cout.flush();
    return std::cout ? kExitOk : kExitFailed;
}

} // namespace lumisplit::cli
