#pragma once
// The basis of a split as the split commands (command line, main window,
// calibration sheet) build it: only the pattern counts for the methods that
// take whole columns, which never need the explicit matrices whatever m; the
// explicit pair for the expansion methods, whose shares are first weighed
// against the share budget when m is known without building the pair.

#include "base/Progress.h"
#include "basis/Construction.h"
#include "basis/PatternCounts.h"
#include "basis/ThresholdWeights.h"
#include "imaging/BmpImage.h"
#include "shares/Shares.h"

#include <optional>
#include <string>
#include <variant>

namespace lumisplit {

struct SplitBasis {
    std::variant<PatternCounts, BasisPair, WeightCounts> columns;
    Fraction contrast; // the smallest (h - l) / m over the qualified groups
    // Threshold schemes beyond kMaxParticipants (weight counts): m and the
    // contrast exactly, which may not fit Subpixels() and contrast (0 then).
    std::optional<WideFigures> wide;

    int Participants() const;
    std::uint64_t Subpixels() const; // m
    // For SplitJob.
    SplitColumns Columns() const;
};

// The basis for request.method, or the builders' fault (kStopped when told
// to stop), or the fault when an expansion method's shares of this secret
// would be over budget.
Result<SplitBasis> BuildSplitBasis(const SchemeRequest& request, const CBmpImage& secret,
                                   const Progress& progress = {});

} // namespace lumisplit
