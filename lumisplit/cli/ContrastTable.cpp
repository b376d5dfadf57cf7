#include "cli/ContrastTable.h"

#include "base/Limits.h"
#include "basis/Threshold.h"

namespace lumisplit::cli {

namespace {

// Classic pairs up to this many subpixels (before common columns go) are
// built for the table; beyond, building and checking them takes too long.
constexpr std::uint64_t kMostClassicColumns = std::uint64_t{1} << 21;

} // namespace

bool PrintContrastTable(std::ostream& out) {
    out << "| (k,n) | classic m | classic contrast | optimal m | optimal contrast |\n"
           "|---|---|---|---|---|\n";
    for (int n = kMinParticipants; n <= kMaxParticipants; ++n)
        for (int k = 2; k <= n; ++k) {
            const std::optional<BuiltPair> optimal =
                BuildPairWithContrast(ThresholdRequest(n, k, Construction::kOptimal));
            if (!optimal)
                return false;
            out << "| (" << k << "," << n << ") | ";
            const std::optional<std::uint64_t> before = KNSubpixelCount(n, k);
            if (before && *before <= kMostClassicColumns) {
                const std::optional<BuiltPair> classic =
                    BuildPairWithContrast(ThresholdRequest(n, k, Construction::kClassic));
                if (!classic)
                    return false;
                out << classic->pair.S0.GetCols() << " | " << FractionText(classic->contrast);
            } else {
                out << (before ? std::to_string(*before) : std::string("too many"))
                    << " before removal | –";
            }
            out << " | " << optimal->pair.S0.GetCols() << " | " << FractionText(optimal->contrast)
                << " |\n";
        }
    out.flush();
    return static_cast<bool>(out);
}

} // namespace lumisplit::cli
