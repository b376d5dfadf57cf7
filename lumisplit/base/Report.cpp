#include "base/Report.h"

#include <atomic>

namespace lumisplit {

namespace {
// Process-wide, so that work run on a helper thread still reaches the sink;
// a sink used that way must be safe to call from that thread.
std::atomic<ReportSink*> g_pSink{nullptr};
} // namespace

void Report(Failure code, std::span<const std::string_view> particulars) {
    if (ReportSink* sink = g_pSink.load())
        sink->Report(Fault{code, std::vector<std::string>(particulars.begin(), particulars.end())});
}

void Resend(const Fault& fault) {
    if (ReportSink* sink = g_pSink.load())
        sink->Report(fault);
}

ScopedReportSink::ScopedReportSink(ReportSink& sink) : m_pPrevious(g_pSink.exchange(&sink)) {}

ScopedReportSink::~ScopedReportSink() {
    g_pSink.store(m_pPrevious);
}

} // namespace lumisplit
