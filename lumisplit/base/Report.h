#pragma once
// The one way the core tells the user about a failure. The core never shows or
// prints anything itself: whoever drives it (GUI, CLI, tests) installs a sink.
// Every failing operation also returns a result, so callers can stop.

#include "base/Failure.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace lumisplit {

class ReportSink {
public:
    virtual ~ReportSink() = default;
    // The failure as a value; fault.Text() is its message.
    virtual void Report(const Fault& fault) = 0;
};

// Sends the failure with its particulars to the installed sink; without one it is dropped.
void Report(Failure code, std::span<const std::string_view> particulars);
inline void Report(Failure code, std::initializer_list<std::string_view> particulars = {}) {
    Report(code, std::span<const std::string_view>(particulars.begin(), particulars.size()));
}
// Passes on a failure already made (one collected while work ran on a helper
// thread, or one a job answered) to the installed sink.
void Resend(const Fault& fault);

// Installs a sink for the lifetime of this object and restores the previous one.
class ScopedReportSink {
public:
    explicit ScopedReportSink(ReportSink& sink);
    ~ScopedReportSink();
    ScopedReportSink(const ScopedReportSink&) = delete;
    ScopedReportSink& operator=(const ScopedReportSink&) = delete;

private:
    ReportSink* m_pPrevious;
};

} // namespace lumisplit
