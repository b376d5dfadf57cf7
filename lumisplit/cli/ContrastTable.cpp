#include "cli/ContrastTable.h"

#include "base/Limits.h"
#include "basis/PatternCounts.h"
#include "basis/ThresholdWeights.h"
#include "cli/Cli.h"

namespace lumisplit::cli {

namespace {

// "| m | contrast" of one construction, or its refusal when the classic
// counts do not fit ("-": not offered).
std::string Cells(int n, int k, Construction construction, bool& failed) {
    const SchemeRequest request = ThresholdRequest(n, k, construction);
    if (IsWideRequest(request)) {
        const Result<BuiltWeights> built = BuildWeightCounts(request);
        if (!built)
            return " - | - |";
        return " " + CountText(built->counts.m) + " | " + built->contrast.text + " |";
    }
    // Counted, not built: every classic pair has its row, however large.
    const Result<BuiltCounts> built = BuildPatternCounts(request);
    if (!built) {
        Refused(built.fault());
        failed = true;
        return {};
    }
    return " " + std::to_string(built->counts.m) + " | " + FractionText(built->contrast) + " |";
}

} // namespace

bool PrintContrastTable(std::ostream& out, int largestN) {
    out << "| (k,n) | classic m | classic contrast | optimal m | optimal contrast |\n"
           "|---|---|---|---|---|\n";
    for (int n = kMinParticipants; n <= largestN; ++n)
        for (int k = 2; k <= n; ++k) {
            bool failed = false;
            const std::string classic = Cells(n, k, Construction::kClassic, failed);
            const std::string optimal = Cells(n, k, Construction::kOptimal, failed);
            if (failed)
                return false;
            out << "| (" << k << "," << n << ") |" << classic << optimal << '\n';
        }
    out.flush();
    return static_cast<bool>(out);
}

} // namespace lumisplit::cli
