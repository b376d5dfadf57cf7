/*
 * Connects to the CUPS print service. FindQueue resolves a named or default destination and reads
 * its default media, where the service reports one, as the queue's paper. SendToQueue submits a
 * PDF file as one job with scaling turned off and media matching the sheet. Both return faults
 * carrying the service's last error string.
 */
#include "print/Queue.h"

#include <cmath>
#include <cups/cups.h>
#include <cups/pwg.h>
#include <memory>

namespace lumisplit::print {

namespace {

struct DestFree {
    // cupsGetNamedDest answers a single destination, hence a count of 1.
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct InfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestFree>;
using InfoPtr = std::unique_ptr<cups_dinfo_t, InfoFree>;

std::string ServiceReason() {
    const char* reason = cupsLastErrorString();
    // The service can leave its error text empty; the fault then still gets a reason.
    return reason != nullptr && *reason != '\0' ? reason : "no reason given";
}

int Hundredths(double millimetres) {
    // PWG sizes are in hundredths of a millimetre: 210 mm becomes 21000.
    return static_cast<int>(std::lround(millimetres * 100));
}

} // namespace

Result<Queue> FindQueue(const std::string& name) {
    const DestPtr dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.empty() ? nullptr : name.c_str(), nullptr));
    if (!dest) {
        if (name.empty())
            return MakeFault(Failure::kPrintQueueNoDefault, {ServiceReason()});
        return MakeFault(Failure::kPrintQueueNotFound, {name, ServiceReason()});
    }
    Queue queue{dest->name, std::nullopt};
    const InfoPtr info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    cups_size_t size{};
    // The paper is set only when the info and the default media both come back with positive
    // sizes. Otherwise it stays empty, and CheckQueueHolds then accepts any sheet.
    if (info && cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), 0, &size) &&
        size.width > 0 && size.length > 0)
        queue.paper = PaperOfHundredths(size.width, size.length);
    return queue;
}

Result<int> SendToQueue(const Queue& queue, const std::string& pdf, const std::string& title,
                        const Paper& sheet) {
    cups_option_t* options = nullptr;
    int count = 0;
    // Scaling to the paper is what printing services do by default; the
    // sheets are only right at 100 %.
    count = cupsAddOption("print-scaling", "none", count, &options);
    count = cupsAddOption("fit-to-page", "false", count, &options);
    // When no PWG media matches the sheet's size, no media option is sent and the queue uses its
    // own default.
    if (const pwg_media_t* media =
            pwgMediaForSize(Hundredths(sheet.widthMm), Hundredths(sheet.heightMm)))
        count = cupsAddOption("media", media->pwg, count, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.name.c_str(), pdf.c_str(),
                                   title.c_str(), count, options);
    // The options are freed whether or not the job was accepted.
    cupsFreeOptions(count, options);
    // CUPS answers 0 for a job it did not accept.
    if (job <= 0)
        return MakeFault(Failure::kPrintQueueRefused, {queue.name, ServiceReason()});
    return job;
}

} // namespace lumisplit::print
