/*
 * Reads a printed share back from a picture of its sheet. RunScan refuses to write over the page,
 * then reads the set's description if one is at hand, and decodes the page as grey through the
 * formats module. It finds the share in a host step that may be cancelled, writes it in the format
 * its name implies, and compares its pixel hash with each share the description lists.
 * DescriptionFor and HintsFrom turn the description into the reported path and the size hints for
 * the reader; ScanText words the result.
 */
#include "jobs/ScanJob.h"

#include "jobs/Modules.h"
#include "jobs/SameFile.h"
#include "jobs/ShareFormat.h"
#include "print/Units.h"
#include "scan/ReadSheet.h"
#include "shares/SetDescription.h"

#include <filesystem>

namespace lumisplit::jobs {

namespace {

// The set's description, when one is asked for or lies beside the output.
Result<std::optional<SetDescription>> DescriptionFor(const ScanRequest& request,
                                                     std::string& path) {
    // Without setFolder the description is looked for beside the output, e.g. output shares/s1.png
    // looks in shares.
    const std::string folder = request.setFolder
                                   ? *request.setFolder
                                   : std::filesystem::path(request.output).parent_path().string();
    // path is filled before reading, so the caller holds it even when reading fails.
    path = DescriptionPath(folder);
    Result<std::optional<SetDescription>> found = ReadSetDescription(folder);
    // Only an explicitly named folder must hold a description; a missing one beside the output is
    // an empty optional, not a fault. A read fault is passed on in either case.
    if (found && !*found && request.setFolder)
        return MakeFault(Failure::kInfoNoDescription, {folder, path});
    return found;
}

// The share's size when every share of the set has the same one.
scan::SheetHints HintsFrom(const ScanRequest& request, const std::optional<SetDescription>& set) {
    scan::SheetHints hints;
    hints.moduleMm = request.moduleMm;
    // With no set, or a set listing no shares, the hints carry only the module size.
    if (!set || set->shares.empty())
        return hints;
    const ShareRecord& first = set->shares.front();
    for (const ShareRecord& share : set->shares)
        if (share.width != first.width || share.height != first.height)
            return hints;
    // Only sizes from 1 to kMaxShareDimension become hints; any other size leaves the reader to
    // find columns and rows itself.
    if (first.width > 0 && first.height > 0 && first.width <= kMaxShareDimension &&
        first.height <= kMaxShareDimension) {
        hints.columns = static_cast<int>(first.width);
        hints.rows = static_cast<int>(first.height);
    }
    return hints;
}

} // namespace

ScanResult RunScan(const ScanRequest& request, JobHost& host) {
    ScanResult result;
    if (SameFile(request.page, request.output)) {
        result.Take(MakeFault(Failure::kScanOverwritesPage, {request.page}));
        return result;
    }
    Result<std::optional<SetDescription>> set = DescriptionFor(request, result.descriptionPath);
    if (result.Refused(set))
        return result;
    // descriptionPath is kept only when a description was read; ScanText names it on a mismatch.
    if (!*set)
        result.descriptionPath.clear();
    const Result<const FormatsFunctions*> formats = FormatsModule();
    if (result.Refused(formats))
        return result;
    std::optional<Result<scan::SheetRead>> read;
    // The step stores its outcome in read; if RunStep never runs it, read stays empty and the job
    // counts as cancelled.
    host.RunStep(Step::kReadSheet, [&](const Progress& progress) {
        Result<GreyImage> page = (*formats)->readGreyPicture(request.page);
        if (!page) {
            read.emplace(std::move(page).fault());
            return;
        }
        read.emplace(scan::ReadSheet(*page, HintsFrom(request, *set), request.page, progress));
    });
    if (!read || host.Cancelled()) {
        result.cancelled = true;
        return result;
    }
    if (result.Refused(*read))
        return result;
    const CBmpImage& share = (*read)->share;
    if (result.Refused(WritePicture(share, request.output, FormatOfName(request.output))))
        return result;
    result.columns = share.Width();
    result.rows = share.Height();
    result.moduleMm = (*read)->moduleMm;
    if (*set) {
        result.setId = (*set)->setId;
        const std::string hash = PixelHash(share);
        result.matches = false;
        // The loop does not stop at a match, so if several listed shares have the same hash, the
        // last one's index is reported.
        for (std::size_t p = 0; p < (*set)->shares.size(); ++p)
            if ((*set)->shares[p].pixelHash == hash) {
                result.matches = true;
                result.participant = static_cast<int>(p);
            }
    }
    return result;
}

std::string ScanText(const ScanResult& result) {
    std::string text = "read a share of " + std::to_string(result.columns) + " x " +
                       std::to_string(result.rows) + " modules of " +
                       print::FormatMillimetres(result.moduleMm) + "\n";
    // With matches empty, which means no description was read, nothing is said about a set.
    // Participant p is shown as p + 1.
    if (result.matches)
        text += *result.matches
                    ? "it is share " + std::to_string(result.participant + 1) + " of set " +
                          result.setId + ", pixel for pixel\n"
                    : "it is NOT any share of set " + result.setId + " (" + result.descriptionPath +
                          "): some modules were misread, or it is of another set\n";
    return text;
}

} // namespace lumisplit::jobs
