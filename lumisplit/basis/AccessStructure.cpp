/*
 * Turns a scheme request into qualified flags for each of the 2^n subset codes, plus a display
 * name. Threshold schemes mark every group with at least k members, and general ones ask
 * IsQualifiedGroup about each code against the chosen minimal sets. SchemeStructure checks the
 * request first, while AcceptedStructure trusts that this check has already passed.
 */
#include "basis/AccessStructure.h"

#include "basis/General.h"
#include "basis/RequestCheck.h"
#include "basis/Verify.h"

#include <bit>
#include <cstdint>

namespace lumisplit {

namespace {

// "{1,2};{2,3}": the minimal qualified sets as the user chose them.
std::string SetsText(const CMatrix& Q) {
    std::string text;
    for (int r = 0; r < Q.GetRows(); ++r) {
        // Row r of Q flags its members by column; packed into a subset code so that GroupText can
        // print it.
        std::uint32_t group = 0;
        for (int j = 0; j < Q.GetCols(); ++j)
            group |= static_cast<std::uint32_t>(Q.GetAt(r, j) != 0) << j;
        if (r > 0)
            text += ';';
        text += GroupText(group);
    }
    return text;
}

// "(3,4)". Appended, not concatenated from a literal: GCC 12 at -O3 warns
// falsely (-Wrestrict) about "(" + std::string.
std::string ThresholdName(int k, int n) {
    std::string name = "(";
    name += std::to_string(k);
    name += ',';
    name += std::to_string(n);
    name += ')';
    return name;
}

} // namespace

Result<AccessStructure> SchemeStructure(const SchemeRequest& request) {
    if (std::optional<Fault> refusal = RequestRefusal(request))
        return std::move(*refusal);
    return AcceptedStructure(request);
}

AccessStructure AcceptedStructure(const SchemeRequest& request) {
    // The (2,2) scheme ignores request.n and always uses two participants.
    const int n = request.scheme == kScheme22 ? 2 : request.n;
    AccessStructure s{n, std::vector<bool>(std::size_t{1} << n, false), {}, std::nullopt};
    if (request.scheme == kSchemeGeneral) {
        s.name = "the general access structure " + SetsText(request.qualifiedSets);
        for (std::uint32_t g = 0; g < s.qualified.size(); ++g)
            s.qualified[g] = IsQualifiedGroup(request.qualifiedSets, g);
        return s;
    }
    // request.k is read only for (k,n); (2,2) and (2,n) use 2, and (n,n) uses n.
    const int k = request.scheme == kScheme22 || request.scheme == kScheme2N
                      ? 2
                      : (request.scheme == kSchemeNN ? n : request.k);
    s.name = ThresholdName(k, n);
    s.threshold = k;
    for (std::uint32_t g = 0; g < s.qualified.size(); ++g)
        s.qualified[g] = std::popcount(g) >= k;
    return s;
}

} // namespace lumisplit
