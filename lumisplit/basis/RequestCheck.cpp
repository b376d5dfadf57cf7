/*
 * Validates a scheme request from its parameters alone and returns the first refusal it finds, or
 * nothing. The checks run on the scheme, then n, then k or the qualified-set table, so a request
 * with several faults reports the earliest.
 */
#include "basis/RequestCheck.h"

#include "base/Limits.h"

#include <string_view>

namespace lumisplit {

namespace {

// The order of checks is no rows, then wrong width, then row by row a non-binary entry before an
// empty row, so the first failing row decides the fault.
std::optional<Fault> QualifiedSetsRefusal(const CMatrix& Q, int n) {
    // Whatever its width: nothing chosen leaves no subpixel to share.
    if (Q.GetRows() == 0)
        return Fault{Failure::kBasisNoQualifiedSet, {}};
    if (Q.GetCols() != n)
        return Fault{Failure::kBasisQualifiedColumns,
                     {std::to_string(Q.GetCols()), std::to_string(n)}};
    for (int r = 0; r < Q.GetRows(); ++r) {
        bool member = false;
        for (int j = 0; j < n; ++j) {
            const int value = Q.GetAt(r, j);
            if (value != 0 && value != 1)
                return Fault{Failure::kBasisQualifiedNotBinary, {}};
            member = member || value == 1;
        }
        // Such a set would make every group qualified, even no participant at all.
        if (!member)
            return Fault{Failure::kBasisQualifiedEmptySet, {}};
    }
    return std::nullopt;
}

} // namespace

std::optional<Fault> RequestRefusal(const SchemeRequest& request) {
    const int scheme = request.scheme;
    const int n = request.n;
    const int k = request.k;
    // The range test takes the scheme codes to run from kScheme22 to kSchemeGeneral; a code in
    // between that is neither (k,n) nor general needs only n in range.
    if (scheme < kScheme22 || scheme > kSchemeGeneral)
        return Fault{Failure::kBasisUnknownScheme, {std::to_string(scheme)}};
    if (scheme == kScheme22)
        return std::nullopt;
    if (n < kMinParticipants || n > kMaxParticipants)
        return Fault{Failure::kBasisParticipants,
                     {std::to_string(kMinParticipants), std::to_string(kMaxParticipants),
                      std::to_string(n)}};
    if (scheme == kSchemeKN && (k < 2 || k > n))
        return Fault{Failure::kBasisThreshold, {std::to_string(n), std::to_string(k)}};
    if (scheme == kSchemeGeneral)
        return QualifiedSetsRefusal(request.qualifiedSets, n);
    return std::nullopt;
}

} // namespace lumisplit
