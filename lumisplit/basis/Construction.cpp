/*
 * Names each construction by a token and reads the token back, formats a construction's figures,
 * and builds a scheme's basis pair with its contrast. The optimal route gets the structure from
 * the request and takes the contrast that BuildOptimalPair reports. The classic route builds the
 * pair first, then has the verifier measure its contrast against the accepted structure. Either
 * route hands on the first fault it meets.
 */
#include "basis/Construction.h"

#include "basis/AccessStructure.h"
#include "basis/Optimal.h"

namespace lumisplit {

std::string_view ConstructionToken(Construction construction) {
    // Every value other than kOptimal maps to "classic".
    return construction == Construction::kOptimal ? "optimal" : "classic";
}

std::optional<Construction> ConstructionFromText(std::string_view text) {
    // Matching is exact, so any other spelling or case finds no token and gives an empty result.
    for (Construction c : {Construction::kClassic, Construction::kOptimal})
        if (text == ConstructionToken(c))
            return c;
    return std::nullopt;
}

std::string FiguresText(std::uint64_t m, Fraction contrast, Construction construction) {
    return "m = " + std::to_string(m) + ", contrast " + FractionText(contrast) + " (" +
           std::string(ConstructionToken(construction)) + " construction)";
}

Result<BuiltPair> BuildPairWithContrast(const SchemeRequest& request, const Progress& progress) {
    if (request.construction == Construction::kOptimal) {
        Result<AccessStructure> s = SchemeStructure(request);
        if (!s)
            return std::move(s).fault();
        Result<OptimalPair> optimal = BuildOptimalPair(*s);
        if (!optimal)
            return std::move(optimal).fault();
        return BuiltPair{std::move(optimal->pair), optimal->contrast};
    }
    Result<BasisPair> pair = BuildBasisPair(request, progress);
    if (!pair)
        return std::move(pair).fault();
    // The classic pair was built, so its request was accepted.
    const AccessStructure s = AcceptedStructure(request);
    // An empty contrast means the classic pair failed the verifier, which is refused with the
    // structure's name.
    const std::optional<Fraction> contrast = VerifiedContrast(*pair, s.qualified);
    if (!contrast)
        return MakeFault(Failure::kPairUnverified, {s.name});
    return BuiltPair{std::move(*pair), *contrast};
}

} // namespace lumisplit
