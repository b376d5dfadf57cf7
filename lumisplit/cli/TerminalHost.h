#pragma once
// The command line's side of a job: steps run in line with a progress line on
// a terminal, no questions (a command line goes on), and the job's end
// printed on stderr.

#include "cli/TerminalProgress.h"
#include "jobs/JobEnd.h"
#include "jobs/JobHost.h"

#include <string>

namespace lumisplit::cli {

class TerminalHost final : public jobs::JobHost {
public:
    explicit TerminalHost(std::string command) : m_command(std::move(command)) {}
    void RunStep(jobs::Step step, const std::function<void(const Progress&)>& work) override;
    bool Cancelled() const override { return false; }

private:
    std::string m_command;
};

// Flushes what the command printed on stdout, prints the job's notes and
// failures on stderr, each on a line of its own; answers kExitOk when the job
// was done and stdout took all of it, else kExitFailed.
int ReportEnd(const jobs::JobEnd& end);

} // namespace lumisplit::cli
