#pragma once
// A print service of the test's own (tests/support/private-cups.sh): cupsd on
// a socket in a temporary folder with the queues lumisplit-a4 and
// lumisplit-letter, PDF printers whose default papers are A4 and Letter.
// CUPS_SERVER is set for this process and the programs it runs.

#include "support/TestSupport.h"

#include <string>
#include <vector>

namespace lumisplit::test {

class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Empty when it runs; else why it could not be had.
    const std::string& Unavailable() const { return m_unavailable; }

    // Waits until no job is pending (at most two minutes, so that a stuck
    // queue fails the test instead of hanging it) and answers the PDFs the
    // queues have written so far, oldest first.
    std::vector<std::string> PrintedAfterJobs() const;
    // Removes the PDFs printed so far.
    void ClearPrinted() const;
    // Makes a queue the default one.
    void SetDefault(const std::string& queue) const;
    // The jobs not yet ended.
    std::string PendingJobs() const;

private:
    TempDir m_dir;
    std::string m_folder;
    std::string m_unavailable;
};

} // namespace lumisplit::test
