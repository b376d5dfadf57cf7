#pragma once
// Printing share files: read, labelled with what their set says of itself,
// planned once, written as PDF, SVG or PNG sheets.

#include "imaging/BmpImage.h"
#include "jobs/JobEnd.h"
#include "jobs/Sheets.h"
#include "print/QueuePaper.h"

#include <optional>
#include <string>
#include <vector>

namespace lumisplit::jobs {

// Share files read for printing, with the labels their sheets carry.
struct SharesToPrint {
    std::vector<CBmpImage> shares;
    std::vector<std::string> names; // as given
    // From the set's description when all the shares are of one described
    // set: its scheme, its id and each share's number in it; else "(?,N)",
    // a new id and the shares numbered in order.
    SheetLabels labels;
};

// Reads the files; scheme, when given, overrides what the set says. Notes
// on the descriptions go to end.
Result<SharesToPrint> ReadSharesToPrint(const std::vector<std::string>& files,
                                        const std::optional<std::string>& scheme, JobEnd& end);

// Plans the sheets of the shares read (output as for PlanShareSheets).
Result<PlannedSheets> PlanSheetsOf(const SharesToPrint& read, const SheetsRequest& request,
                                   const std::string& output);

// Writes the planned sheets of the shares read (as WriteShareSheets).
Result<std::vector<std::string>>
WriteSheetsOf(const SharesToPrint& read, const PlannedSheets& sheets, const std::string& output);

// A printer queue that the sheets go to once written, as one PDF job.
struct QueueTarget {
    std::string name; // empty: the default queue
    // Whether the sheets are made for the queue's paper or for the one asked.
    enum class Paper { kQueues, kAsked } paper = Paper::kQueues;
};

struct PrintRequest {
    std::vector<std::string> shares;
    std::optional<std::string> scheme; // overrides what the set says
    SheetsRequest sheets;
    std::string output; // a PDF; with a queue it may be empty (a temporary file is sent)
    std::optional<QueueTarget> queue;
};

struct PrintResult : JobEnd {
    std::string printedSize; // "module 0.339 mm, each share 163 x 217 mm on A4", once planned
    std::vector<std::string> written;
    // With a queue: the paper taken from it (none when the paper asked was
    // kept) and the job it was given.
    std::optional<print::Paper> queuePaper;
    std::string queue;
    int job = 0;
};

PrintResult RunPrint(const PrintRequest& request);

// The printer queue of that name, or the default one for an empty name,
// through the print module.
Result<print::Queue> FindPrintQueue(const std::string& name);

} // namespace lumisplit::jobs
