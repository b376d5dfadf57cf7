#pragma once
// What a program lends a job: how a long step is run (on a helper thread
// under a progress dialog with Cancel, or in line with a terminal's progress
// line) and the questions a person may be asked on the way. The job itself is
// written once and never shows or prints anything.

#include "base/Progress.h"
#include "base/Vocabulary.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumisplit::jobs {

// The long steps of the jobs, for the program to name in its own words.
enum class Step {
    kBuildBasis, // the basis matrices, or their column counts
    kMakeShares,
    kWriteShares,
    kStack,     // the layers stacked and the result written
    kAlign,     // where one share lies on another
    kReadSheet, // a printed share read back from a picture of its sheet
};

// A question before a split that may not be worth it.
struct SplitQuestion {
    enum class Kind { kLowContrast, kLargeSet, kKeyReuse };
    Kind kind = Kind::kLowContrast;
    // How the shares are made: whether m enlarges them depends on it and on n.
    Method method = kRandomBasisColumn;
    int shares = 0;                      // n, one file each
    std::uint64_t m = 0;                 // kLowContrast: the basis matrices' columns
    std::uint64_t contrastSubpixels = 0; // of the m, how many a qualified group sees darker
    std::uint64_t bytes = 0;             // kLargeSet: the files' bytes on disk together
    std::uint64_t keyUses = 0;           // kKeyReuse: the key's uses, this one included
};

class JobHost {
public:
    virtual ~JobHost() = default;

    // Runs work, which may take long, and returns when it has ended. work is
    // told to stop through its progress when the person cancels.
    virtual void RunStep(Step step, const std::function<void(const Progress&)>& work) = 0;
    // Whether the person cancelled a step of this job.
    virtual bool Cancelled() const = 0;

    // Go on (true) or stop (false). A program that cannot ask goes on.
    virtual bool GoOn(const SplitQuestion& question) {
        static_cast<void>(question);
        return true;
    }
    // The cover pictures of the extended methods when the request named none,
    // chosen once the basis is known (count of them); empty when the person gives up.
    virtual std::optional<std::vector<std::string>> CoverFiles(int count) {
        static_cast<void>(count);
        return std::nullopt;
    }
};

// Runs every step in line, told through progress (which may be empty).
class InlineHost : public JobHost {
public:
    void RunStep(Step, const std::function<void(const Progress&)>& work) override {
        work(Progress());
    }
    bool Cancelled() const override { return false; }
};

} // namespace lumisplit::jobs
