#pragma once
// How a job ended, as a value: the failures that stopped it (in the order
// they happened: a file's own reason first, then what it meant for the job),
// a cancel, and the notes a person should read although the job went on.
// Only the programs turn these into words.

#include "base/Failure.h"

#include <vector>

namespace lumisplit::jobs {

struct JobEnd {
    std::vector<Fault> failures;
    bool cancelled = false;
    std::vector<Fault> notes;

    bool Done() const { return failures.empty() && !cancelled; }

    // Takes the fault of an answer that was refused (a stop counts as a
    // cancel, not a failure); true when it was refused.
    template <class Answer> bool Refused(const Answer& answer) {
        if (answer)
            return false;
        Take(answer.fault());
        return true;
    }
    void Take(Fault fault) {
        if (fault.code == Failure::kStopped)
            cancelled = true;
        else
            (IsNote(fault.code) ? notes : failures).push_back(std::move(fault));
    }
};

} // namespace lumisplit::jobs
