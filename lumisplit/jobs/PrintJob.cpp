/*
 * Prints share files. RunPrint first finds and checks the printer queue when one is asked for, and
 * makes a temporary spool folder when no output file is given. It then reads the shares under a
 * set read lock, plans the sheets, writes them and, with a queue, sends the written PDF as one
 * job. Each step's fault goes into the PrintResult through Refused, which ends the job there;
 * notes from the descriptions and from planning are gathered in the same result. SpoolFolder owns
 * the temporary folder and removes it when it goes out of scope.
 */
#include "jobs/PrintJob.h"

#include "jobs/KnownSets.h"
#include "jobs/Modules.h"
#include "jobs/Pictures.h"
#include "print/SetId.h"
#include "random/RandomSource.h"
#include "shares/SetReadLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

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
        // Participants count from 0 in the set but from 1 on the sheets: participant 2 prints as
        // share 3.
        for (const KnownShare& share : known)
            read.labels.numbers.push_back(share.participant + 1);
    } else {
        SystemRandom random;
        // Without a common set the scheme reads (?,N) with N the file count, e.g. (?,3), and a
        // fresh id is drawn. Numbers stay empty and the count is 0, which PlanShareSheets takes as
        // numbering the shares in order out of the number printed.
        read.labels = {"(?," + std::to_string(files.size()) + ")", print::NewSetId(random), {}, 0};
    }
    // A scheme given in the request wins in both cases.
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

namespace {

// A folder of our own for the PDF a queue is sent when no file was asked
// for, removed with what is in it however the job ends.
class SpoolFolder {
public:
    // The folder is made under the system's temporary directory, or /tmp when that cannot be
    // found; mkdtemp replaces the XXXXXX in place, so pattern becomes the folder's path.
    static Result<SpoolFolder> Make() {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error)
            base = "/tmp";
        std::string pattern = (base / "lumisplit-print-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return MakeFault(Failure::kPrintCannotWrite, {pattern, std::strerror(errno)});
        return SpoolFolder(pattern);
    }
    // The moved-from object is left with an empty path, so only the new owner removes the folder.
    SpoolFolder(SpoolFolder&& other) noexcept : m_path(std::exchange(other.m_path, {})) {}
    SpoolFolder& operator=(SpoolFolder&&) = delete;
    // Removes the folder with everything in it; errors are ignored.
    ~SpoolFolder() {
        if (!m_path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    std::string File(const char* name) const { return m_path + "/" + name; }

private:
    explicit SpoolFolder(std::string path) : m_path(std::move(path)) {}
    std::string m_path;
};

} // namespace

Result<print::Queue> FindPrintQueue(const std::string& name) {
    const Result<const print::PrintFunctions*> printing = PrintModule();
    if (!printing)
        return printing.fault();
    return (*printing)->findQueue(name);
}

PrintResult RunPrint(const PrintRequest& request) {
    PrintResult result;
    SheetsRequest sheetsRequest = request.sheets;
    std::optional<print::Queue> queue;
    if (request.queue) {
        // The queue is asked first: a sheet it cannot hold is refused before
        // anything is read or written.
        Result<print::Queue> found = FindPrintQueue(request.queue->name);
        if (result.Refused(found))
            return result;
        queue = std::move(*found);
        print::Paper& paper = sheetsRequest.layout.paper;
        // With kQueues the queue's own paper replaces the asked one and is reported. A queue that
        // names no paper has kPrintQueuePaperUnknown taken into the result, and the job goes on
        // with the asked paper.
        if (request.queue->paper == QueueTarget::Paper::kQueues) {
            if (queue->paper) {
                paper = *queue->paper;
                result.queuePaper = paper;
            } else {
                result.Take(MakeFault(Failure::kPrintQueuePaperUnknown, {queue->name, paper.name}));
            }
        }
        // Whichever paper was settled on must be one the queue holds, checked before any share is
        // read.
        if (result.Refused(print::CheckQueueHolds(*queue, paper)))
            return result;
    }
    std::optional<SpoolFolder> spool;
    std::string output = request.output;
    // An output given explicitly is written and kept even with a queue; only an empty one makes a
    // spool file.
    if (output.empty() && queue) {
        Result<SpoolFolder> made = SpoolFolder::Make();
        if (result.Refused(made))
            return result;
        spool.emplace(std::move(*made));
        output = spool->File("sheets.pdf");
    }
    // result serves as the JobEnd that collects notes on descriptions that cannot be read.
    const Result<SharesToPrint> read = ReadSharesToPrint(request.shares, request.scheme, result);
    if (result.Refused(read))
        return result;
    const Result<PlannedSheets> sheets = PlanSheetsOf(*read, sheetsRequest, output);
    if (result.Refused(sheets))
        return result;
    result.printedSize = print::PrintedSize(sheets->plan);
    result.notes.insert(result.notes.end(), sheets->notes.begin(), sheets->notes.end());
    Result<std::vector<std::string>> written = WriteSheetsOf(*read, *sheets, output);
    if (result.Refused(written))
        return result;
    // A spool file is not reported as written, since it is removed with spool when this function
    // returns.
    if (!spool)
        result.written = std::move(*written);
    if (queue) {
        // The module was loaded when the queue was found.
        const Result<int> job =
            (*PrintModule())
                ->sendToQueue(*queue, output, DocumentTitle(sheets->labels), sheets->plan.paper);
        if (result.Refused(job))
            return result;
        result.queue = queue->name;
        result.job = *job;
    }
    return result;
}

} // namespace lumisplit::jobs
