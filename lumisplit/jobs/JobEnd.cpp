/*
 * Collects faults that may be reported from several threads into one JobEnd, each access taken
 * under the same mutex.
 */
#include "jobs/JobEnd.h"

namespace lumisplit::jobs {

void FaultCapture::Report(const Fault& fault) {
    const std::lock_guard lock(m_mutex);
    (IsNote(fault.code) ? m_end.notes : m_end.failures).push_back(fault);
}

bool FaultCapture::Failed() {
    const std::lock_guard lock(m_mutex);
    return !m_end.failures.empty();
}

} // namespace lumisplit::jobs
