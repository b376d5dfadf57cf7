#include "jobs/PrintJob.h"

#include "base/Report.h"
#include "jobs/KnownSets.h"
#include "jobs/Pictures.h"
#include "print/SetId.h"
#include "random/RandomSource.h"

namespace lumisplit::jobs {

std::optional<SharesToPrint> ReadSharesToPrint(const std::vector<std::string>& files,
                                               const std::optional<std::string>& scheme,
                                               JobEnd& end) {
    SharesToPrint read;
    read.shares.reserve(files.size());
    for (const std::string& file : files) {
        CBmpImage& share = read.shares.emplace_back();
        if (const Outcome read = share.Read(file); !read) {
            Resend(read.fault());
            return std::nullopt;
        }
        read.names.push_back(file);
    }
    const std::vector<KnownShare> known = IdentifyShares(files, end);
    if (const std::optional<SetDescription> set = CommonSet(known)) {
        read.labels = {SchemeText(*set), set->setId, {}, set->n};
        for (const KnownShare& share : known)
            read.labels.numbers.push_back(share.participant + 1);
    } else {
        SystemRandom random;
        read.labels = {"(?," + std::to_string(files.size()) + ")", print::NewSetId(random), {}, 0};
    }
    if (scheme)
        read.labels.scheme = *scheme;
    return read;
}

std::optional<PlannedSheets> PlanSheetsOf(const SharesToPrint& read, const SheetsRequest& request,
                                          const std::string& output) {
    return PlanShareSheets(PointersTo(read.shares), read.names, read.labels, request, output);
}

std::optional<std::vector<std::string>>
WriteSheetsOf(const SharesToPrint& read, const PlannedSheets& sheets, const std::string& output) {
    return WriteShareSheets(sheets, PointersTo(read.shares), output);
}

PrintResult RunPrint(const PrintRequest& request) {
    PrintResult result;
    FaultCapture capture(result);
    const std::optional<SharesToPrint> read =
        ReadSharesToPrint(request.shares, request.scheme, result);
    if (!read)
        return result;
    const std::optional<PlannedSheets> sheets = PlanSheetsOf(*read, request.sheets, request.output);
    if (!sheets)
        return result;
    result.printedSize = print::PrintedSize(sheets->plan);
    std::optional<std::vector<std::string>> written = WriteSheetsOf(*read, *sheets, request.output);
    if (written)
        result.written = std::move(*written);
    return result;
}

} // namespace lumisplit::jobs
