#include "jobs/PrintJob.h"

#include "jobs/KnownSets.h"
#include "jobs/Pictures.h"
#include "print/SetId.h"
#include "random/RandomSource.h"
#include "shares/SetReadLock.h"

namespace lumisplit::jobs {

Result<SharesToPrint> ReadSharesToPrint(const std::vector<std::string>& files,
                                        const std::optional<std::string>& scheme, JobEnd& end) {
    // Read as a stack's layers are (every format split writes, within the same
    // budget), the folders held so that a split rewriting the set is never
    // read half done.
    const Result<SetReadLock> whole = SetReadLock::Take(files);
    if (!whole)
        return whole.fault();
    Result<std::vector<CBmpImage>> shares = ReadLayers(files);
    if (!shares)
        return std::move(shares).fault();
    SharesToPrint read{std::move(*shares), files, {}};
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

Result<PlannedSheets> PlanSheetsOf(const SharesToPrint& read, const SheetsRequest& request,
                                   const std::string& output) {
    return PlanShareSheets(PointersTo(read.shares), read.names, read.labels, request, output);
}

Result<std::vector<std::string>>
WriteSheetsOf(const SharesToPrint& read, const PlannedSheets& sheets, const std::string& output) {
    return WriteShareSheets(sheets, PointersTo(read.shares), output);
}

PrintResult RunPrint(const PrintRequest& request) {
    PrintResult result;
    const Result<SharesToPrint> read = ReadSharesToPrint(request.shares, request.scheme, result);
    if (result.Refused(read))
        return result;
    const Result<PlannedSheets> sheets = PlanSheetsOf(*read, request.sheets, request.output);
    if (result.Refused(sheets))
        return result;
    result.printedSize = print::PrintedSize(sheets->plan);
    result.notes.insert(result.notes.end(), sheets->notes.begin(), sheets->notes.end());
    Result<std::vector<std::string>> written = WriteSheetsOf(*read, *sheets, request.output);
    if (!result.Refused(written))
        result.written = std::move(*written);
    return result;
}

} // namespace lumisplit::jobs
