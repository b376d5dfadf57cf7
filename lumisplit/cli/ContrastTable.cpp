#include "cli/ContrastTable.h"

#include "base/Limits.h"
#include "basis/PatternCounts.h"
#include "cli/Cli.h"

namespace lumisplit::cli {

bool PrintContrastTable(std::ostream& out) {
    out << "| (k,n) | classic m | classic contrast | optimal m | optimal contrast |\n"
           "|---|---|---|---|---|\n";
    for (int n = kMinParticipants; n <= kMaxParticipants; ++n)
        for (int k = 2; k <= n; ++k) {
            // Counted, not built: every classic pair has its row, however large.
            const Result<BuiltCounts> classic =
                BuildPatternCounts(ThresholdRequest(n, k, Construction::kClassic));
            const Result<BuiltCounts> optimal =
                BuildPatternCounts(ThresholdRequest(n, k, Construction::kOptimal));
            for (const Result<BuiltCounts>* built : {&classic, &optimal})
                if (!*built)
                    Refused(built->fault());
            if (!classic || !optimal)
                return false;
            out << "| (" << k << "," << n << ") | " << classic->counts.m << " | "
                << FractionText(classic->contrast) << " | " << optimal->counts.m << " | "
                << FractionText(optimal->contrast) << " |\n";
        }
    out.flush();
    return static_cast<bool>(out);
}

} // namespace lumisplit::cli
