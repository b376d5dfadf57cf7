/*
 * Runs each job step at once on the calling thread, under a stderr progress line labelled with the
 * command and the step, and turns a finished job into stderr lines and an exit status.
 */
#include "cli/TerminalHost.h"

#include "cli/Cli.h"

#include <iostream>

namespace lumisplit::cli {

namespace {

std::string StepLabel(jobs::Step step) {
    switch (step) {
    case jobs::Step::kBuildBasis:
        return "building the basis matrices";
    case jobs::Step::kMakeShares:
        return "making the shares";
    case jobs::Step::kWriteShares:
        return "writing the shares";
    case jobs::Step::kAlign:
        return "aligning";
    case jobs::Step::kReadSheet:
        return "reading the sheet";
    case jobs::Step::kStack:
        break;
    }
    // kStack and any value not listed in the switch reach this fallback.
    return "stacking";
}

} // namespace

void TerminalHost::RunStep(jobs::Step step, const std::function<void(const Progress&)>& work) {
    TerminalProgress progress(m_command + ": " + StepLabel(step));
    work(progress.Callback());
}

int ReportEnd(const jobs::JobEnd& end) {
    // Notes are printed before failures.
    for (const std::vector<Fault>* list : {&end.notes, &end.failures})
        for (const Fault& fault : *list)
            Refused(fault);
    std::cout.flush();
    return end.Done() && std::cout ? kExitOk : kExitFailed;
}

} // namespace lumisplit::cli
