/*
 * Plans and writes the printed sheets of shares, and the calibration sheet. PlanShareSheets checks
 * that the output can take one page per share and that the print module loads. It then plans one
 * layout sized to the largest share and builds each share's label. WriteShareSheets hands the
 * plan, shares and labels to the print module, which asks for each page by index. Both writers
 * check the output's extension and return the paths OutputPaths gives for what was written.
 */
#include "jobs/Sheets.h"

#include "base/Utf8.h"
#include "jobs/Modules.h"
#include "print/Calibration.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace lumisplit::jobs {

namespace {

// Why output could never take count sheets, judged before anything is read
// or written: a split that prints writes its shares only when the sheets can
// follow. A failure while writing is still possible (a full disk).
std::optional<Fault> OutputRefusal(const std::string& output, int count) {
    const std::optional<print::PrintFormat> format = print::FormatOfPath(output);
    if (!format)
        return MakeFault(Failure::kPrintCannotWrite,
                         {output, "it does not end in .pdf, .svg or .png"});
    // Each path OutputPaths gives for count numbered pages is checked: its folder must exist and
    // be a folder, and an existing file there must be a regular file.
    for (const std::string& path : print::OutputPaths(output, *format, count, true)) {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        struct stat st {};
        // An empty parent means the current folder, so a bare sheets.pdf is checked in ".".
        if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0)
            return MakeFault(Failure::kPrintCannotWrite, {path, std::strerror(errno)});
        if (!S_ISDIR(st.st_mode))
            return MakeFault(Failure::kPrintCannotWrite, {path, std::strerror(ENOTDIR)});
        // A path that cannot be stat'ed is taken as a file yet to be made.
        if (::stat(path.c_str(), &st) != 0)
            continue; // a new file
        if (S_ISDIR(st.st_mode))
            return MakeFault(Failure::kPrintCannotWrite, {path, std::strerror(EISDIR)});
        if (!S_ISREG(st.st_mode))
            return MakeFault(Failure::kFileNotRegular, {path});
    }
    return std::nullopt;
}

// Writes through the print module, loaded now if it was not yet.
Outcome RenderPages(const std::string& path, print::PrintFormat format, int count, bool numbered,
                    const print::PageSource& source, const std::string& title) {
    const Result<const print::PrintFunctions*> printing = PrintModule();
    if (!printing)
        return printing.fault();
    return (*printing)->writePages(path, format, count, numbered, source, title);
}

} // namespace

std::string DocumentTitle(const std::vector<print::ShareLabel>& labels) {
    // With no labels the title is empty. Otherwise the set id, scheme and count come from the
    // first label only: numbers 1 and 3 of 3 in set X, scheme (2,3), give "Set X, scheme (2,3):
    // shares 1, 3 of 3".
    if (labels.empty())
        return {};
    const print::ShareLabel& first = labels.front();
    std::string title = "Set " + first.setId + ", scheme " + first.scheme + ": " +
                        (labels.size() == 1 ? "share " : "shares ");
    for (std::size_t i = 0; i < labels.size(); ++i)
        title += (i == 0 ? "" : ", ") + std::to_string(labels[i].number);
    return title + " of " + std::to_string(first.count);
}

Outcome PrintReady() {
    return PrintModule().outcome();
}

Result<PlannedSheets> PlanShareSheets(const std::vector<const CBmpImage*>& shares,
                                      const std::vector<std::string>& names,
                                      const SheetLabels& labels, const SheetsRequest& request,
                                      const std::string& output) {
    // With no output, neither the output paths nor the print module are checked here.
    if (!output.empty()) {
        if (std::optional<Fault> refusal = OutputRefusal(output, static_cast<int>(shares.size())))
            return std::move(*refusal);
        if (Outcome ready = PrintReady(); !ready)
            return std::move(ready).fault();
    }
    int columns = 0;
    int rows = 0;
    // names must hold an entry for each share. Every share needs pixels and a nonzero width and
    // height. The plan takes the largest width and the largest height separately, so 100 x 40 and
    // 80 x 60 give 100 x 60.
    for (std::size_t i = 0; i < shares.size(); ++i) {
        if (!shares[i]->HasPixels() || shares[i]->Width() == 0 || shares[i]->Height() == 0) {
            return MakeFault(Failure::kPrintNoPixels, {names[i]});
        }
        columns = std::max(columns, shares[i]->Width());
        rows = std::max(rows, shares[i]->Height());
    }
    // e.g. "2 shares of 100 x 60 pixels".
    const std::string what = std::to_string(shares.size()) +
                             (shares.size() == 1 ? " share of " : " shares of ") +
                             std::to_string(columns) + " x " + std::to_string(rows) + " pixels";
    Result<print::SheetPlan> plan = print::PlanSheets(columns, rows, request.layout, what);
    if (!plan)
        return plan.fault();
    // PagesFit is asked only when the output names a known format.
    if (const std::optional<print::PrintFormat> format = print::FormatOfPath(output))
        if (const Outcome fit = print::PagesFit(output, *format, static_cast<int>(shares.size()),
                                                plan->pageWidth, plan->pageHeight);
            !fit)
            return fit.fault();
    PlannedSheets sheets{*plan, {}, {}};
    const int printed = static_cast<int>(shares.size());
    for (int i = 0; i < printed; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // A file name may be any bytes; a label must be UTF-8.
        std::string source = std::filesystem::path(names[at]).filename().string();
        if (!IsValidUtf8(source)) {
            sheets.notes.push_back(
                MakeFault(Failure::kPrintNameReplaced, {ReplaceInvalidUtf8(names[at])}));
            source = ReplaceInvalidUtf8(source);
        }
        // Empty numbers mean the shares are numbered 1, 2, ... in order, and a count of 0 means
        // the count is the number printed: three shares of no known set print as 1, 2 and 3 of 3.
        sheets.labels.push_back({labels.numbers.empty() ? i + 1 : labels.numbers[at],
                                 labels.count == 0 ? printed : labels.count, labels.scheme,
                                 labels.setId, request.title, std::move(source)});
    }
    return sheets;
}

Result<std::vector<std::string>> WriteShareSheets(const PlannedSheets& sheets,
                                                  const std::vector<const CBmpImage*>& shares,
                                                  const std::string& output) {
    const std::optional<print::PrintFormat> format = print::FormatOfPath(output);
    if (!format)
        return MakeFault(Failure::kPrintCannotWrite,
                         {output, "it does not end in .pdf, .svg or .png"});
    const int count = static_cast<int>(shares.size());
    // The module asks for pages by index from 0 to count - 1. The lambda captures sheets and
    // shares by reference, and the labels were made one per share when planning.
    if (const Outcome written = RenderPages(
            output, *format, count, true,
            [&](int index) {
                const auto i = static_cast<std::size_t>(index);
                return print::SharePage(sheets.plan, *shares[i], sheets.labels[i]);
            },
            DocumentTitle(sheets.labels));
        !written) {
        return written.fault();
    }
    return print::OutputPaths(output, *format, count, true);
}

Result<CalibrationSheet> PlanCalibrationSheet(int dpi, const print::Paper& paper) {
    // Faults from CalibrationPage, such as one from the dpi or paper given, are passed on
    // unchanged.
    Result<print::Page> page = print::CalibrationPage(dpi, paper);
    if (!page)
        return std::move(page).fault();
    // The patches' modules as printed: whole dots at the page's resolution.
    const auto printed = [&page](double millimetres) {
        return print::DotsToMillimetres(print::MillimetresToDots(millimetres, page->dpi),
                                        page->dpi);
    };
    const auto& modules = print::kCalibrationModulesMm;
    // The range names the first and last entries of kCalibrationModulesMm as printed, the last
    // with its unit, followed by the paper's name.
    const std::string size = "modules " + print::FormatNumber(printed(modules[0])) + " to " +
                             print::FormatMillimetres(printed(modules[std::size(modules) - 1])) +
                             " on " + paper.name;
    return CalibrationSheet{std::move(*page), size};
}

Result<std::vector<std::string>> WriteCalibrationSheet(const CalibrationSheet& sheet,
                                                       const std::string& output) {
    const std::optional<print::PrintFormat> format = print::FormatOfPath(output);
    if (!format)
        return MakeFault(Failure::kPrintCannotWrite,
                         {output, "it does not end in .pdf, .svg or .png"});
    // The calibration sheet is a single unnumbered page, so every index gets the same page.
    if (const Outcome written = RenderPages(
            output, *format, 1, false, [&sheet](int) { return sheet.page; },
            "Calibration sheet: " + sheet.printedSize);
        !written)
        return written.fault();
    return print::OutputPaths(output, *format, 1, false);
}

} // namespace lumisplit::jobs
