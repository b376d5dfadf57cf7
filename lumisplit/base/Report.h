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
    // message is FailureText(code, ...) of the failure.
    virtual void Report(Failure code, std::string_view message) = 0;
};

// Sends the failure and its text to the installed sink; without one it is dropped.
void Report(Failure code, std::span<const std::string_view> particulars);
inline void Report(Failure code, std::initializer_list<std::string_view> particulars = {}) {
    Report(code, std::span<const std::string_view>(particulars.begin(), particulars.size()));
}
// Passes on a failure whose text is already made (one collected while work ran
// on a helper thread) to the installed sink.
void Resend(Failure code, std::string_view message);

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
