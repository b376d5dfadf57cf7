#pragma once
// How a job ended, as a value: the failures that stopped it (in the order
// they happened: a file's own reason first, then what it meant for the job),
// a cancel, and the notes a person should read although the job went on.
// Only the programs turn these into words.

#include "base/Failure.h"
#include "base/Report.h"

#include <mutex>
#include <vector>

namespace lumisplit::jobs {

struct JobEnd {
    std::vector<Fault> failures;
    bool cancelled = false;
    std::vector<Fault> notes;

    bool Done() const { return failures.empty() && !cancelled; }
};

// Catches what the core reports while the job runs, from any thread, into the
// job's end; the sink that was installed before gets nothing meanwhile.
class FaultCapture final : public ReportSink {
public:
    explicit FaultCapture(JobEnd& end) : m_end(end), m_scope(*this) {}
    void Report(const Fault& fault) override;
    // Whether a failure has been caught so far.
    bool Failed();

private:
    std::mutex m_mutex;
    JobEnd& m_end;
    ScopedReportSink m_scope;
};

} // namespace lumisplit::jobs
