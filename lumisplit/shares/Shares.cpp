#include "shares/Shares.h"

#include "base/Report.h"
#include "shares/Methods.h"
#include "shares/ShareChecks.h"

namespace lumisplit {

namespace {

using MethodFunction = std::optional<ShareSet> (*)(const SplitJob&, RandomSource&, const Progress&);

// The method's function, or null for a value that names no method.
MethodFunction FunctionOf(Method method) {
    switch (method) {
    case kRandomBasisColumn:
        return RandomBasisColumn;
    case kPixelSampling:
        return PixelSampling;
    case kSquareSubpixelExpansion:
        return SquareSubpixelExpansion;
    case kSmallestSquareWithFiller:
        return SmallestSquareWithFiller;
    case kSmallestSquareWithoutFiller:
        return SmallestSquareWithoutFiller;
    case kExtendedPreserveSize:
        return ExtendedPreserveSize;
    case kExtendedPreserveDetail:
        return ExtendedPreserveDetail;
    }
    return nullptr;
}

} // namespace

std::string ShareName(int index) {
    return "capa" + std::string(1, static_cast<char>('1' + index)) + ".bmp";
}

std::optional<ShareSet> MakeShares(const SplitJob& job, RandomSource& random,
                                   const Progress& progress) {
    const MethodFunction function = FunctionOf(job.method);
    if (!function) {
        Report(Failure::kSplitUnknownMethod, {std::to_string(job.method)});
        return std::nullopt;
    }
    const BasisPair& basis = job.basis;
    if (!CheckBasisForSplit(basis.S0, basis.S1) || !CheckSecret(job.secret))
        return std::nullopt;
    if (UsesCovers(job.method) && !CheckCovers(job.covers, basis.S0.GetRows(), job.secret))
        return std::nullopt;
    return function(job, random, progress);
}

} // namespace lumisplit
