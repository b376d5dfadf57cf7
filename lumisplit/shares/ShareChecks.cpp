/*
 * Validates a split's inputs and sizes before anything large is allocated, each check answering an
 * empty Outcome or the one fault that refuses it. The basis, counts and weight checks test the
 * participant range and the columns, and the secret and cover checks test pixels and size.
 * WithinShareBudget bounds each share's side, its row-padded bytes and the set's total. It is
 * shared by CheckShareSetSize, which asks about a size not yet built, and by MakeBlankShares,
 * which builds it.
 */
#include "shares/ShareChecks.h"

#include "basis/BasisPair.h"
#include "imaging/PixelRows.h"
#include "shares/ShareGeometry.h"

#include <string>
#include <string_view>

namespace lumisplit {

namespace {

// Sizes in fault texts are given as whole MiB.
std::string MiB(std::uint64_t bytes) {
    return std::to_string(WholeMiB(bytes));
}

} // namespace

Outcome CheckBasisForSplit(const CMatrix& S0, const CMatrix& S1) {
    // Shape is compared before the row count, so a mismatched pair reports both shapes rather than
    // a participant count.
    if (S0.GetRows() != S1.GetRows() || S0.GetCols() != S1.GetCols())
        return MakeFault(Failure::kSplitBasisShape,
                         {std::to_string(S0.GetRows()), std::to_string(S0.GetCols()),
                          std::to_string(S1.GetRows()), std::to_string(S1.GetCols())});
    const int n = S0.GetRows();
    if (n < kMinParticipants || n > kMaxParticipants)
        return MakeFault(Failure::kSplitParticipants,
                         {std::to_string(kMinParticipants), std::to_string(kMaxParticipants),
                          std::to_string(n)});
    if (S0.GetCols() == 0)
        return MakeFault(Failure::kSplitNoColumns);
    return {};
}

Outcome CheckCountsForSplit(const PatternCounts& counts) {
    if (counts.n < kMinParticipants || counts.n > kMaxParticipants)
        return MakeFault(Failure::kSplitParticipants,
                         {std::to_string(kMinParticipants), std::to_string(kMaxParticipants),
                          std::to_string(counts.n)});
    if (counts.m == 0)
        return MakeFault(Failure::kSplitNoColumns);
    return {};
}

Outcome CheckWeightsForSplit(const WeightCounts& counts, Method method) {
    if (counts.n < kMinParticipants || counts.n > kMaxWideParticipants)
        return MakeFault(Failure::kSplitParticipants,
                         {std::to_string(kMinParticipants), std::to_string(kMaxWideParticipants),
                          std::to_string(counts.n)});
    // Wide weight counts are drawn only by the random basis column method; any other method is
    // refused here, and its fault names the narrow limit.
    if (method != kRandomBasisColumn)
        return MakeFault(Failure::kBasisWideMethod,
                         {std::to_string(counts.n), std::string(TermOf(method).token),
                          std::to_string(kMaxParticipants)});
    if (NarrowCount(counts.m) == 0)
        return MakeFault(Failure::kSplitNoColumns);
    return {};
}

Outcome CheckSecret(const CBmpImage& secret, const std::string& name) {
    if (!secret.HasPixels() || secret.Width() == 0 || secret.Height() == 0)
        return MakeFault(Failure::kSplitSecretEmpty, {name});
    return {};
}

Outcome CheckCovers(const std::vector<CBmpImage>& covers, const std::vector<std::string>& names,
                    int n, const CBmpImage& secret) {
    if (covers.size() != static_cast<std::size_t>(n))
        return MakeFault(Failure::kSplitCoverCount,
                         {std::to_string(n), std::to_string(covers.size())});
    for (std::size_t p = 0; p < covers.size(); ++p) {
        const CBmpImage& cover = covers[p];
        const std::string participant = std::to_string(p + 1);
        // A cover beyond the end of names is reported with an empty name rather than failing.
        const std::string_view name = p < names.size() ? std::string_view(names[p]) : "";
        if (!cover.HasPixels() || cover.Width() == 0 || cover.Height() == 0)
            return MakeFault(Failure::kSplitCoverEmpty, {participant, name});
        // Each side is compared separately, so a 100 x 50 cover for an 80 x 60 secret is refused
        // for its height.
        if (cover.Width() < secret.Width() || cover.Height() < secret.Height())
            return MakeFault(Failure::kSplitCoverSmaller,
                             {participant, name, std::to_string(cover.Width()),
                              std::to_string(cover.Height()), std::to_string(secret.Width()),
                              std::to_string(secret.Height())});
    }
    return {};
}

namespace {

// n shares of width x height within the budget, or the fault.
Outcome WithinShareBudget(int n, std::uint64_t width, std::uint64_t height) {
    // The side check comes first, so the stride and byte products below only ever see bounded
    // sides.
    if (width > kMaxShareDimension || height > kMaxShareDimension)
        return MakeFault(
            Failure::kSplitSharesTooWide,
            {std::to_string(width), std::to_string(height), std::to_string(kMaxShareDimension)});
    // Both sides are below 2^31 here, so none of these products can overflow.
    const std::uint64_t stride = *RowStride(width, 1);
    const std::uint64_t shareBytes = stride * height;
    // For n = 3 the total is three times one share's bytes; exceeding either bound refuses, and
    // the per-share bound applies even when the whole set fits.
    const std::uint64_t totalBytes = shareBytes * static_cast<std::uint64_t>(n);
    if (shareBytes > CBmpImage::kMaxPixelBytes || totalBytes > kShareSetBudgetBytes)
        return MakeFault(Failure::kSplitSharesTooLarge,
                         {std::to_string(width), std::to_string(height), MiB(totalBytes),
                          std::to_string(n), MiB(CBmpImage::kMaxPixelBytes),
                          MiB(kShareSetBudgetBytes)});
    return {};
}

} // namespace

Outcome CheckShareSetSize(Method method, int n, std::uint64_t m, std::uint64_t width,
                          std::uint64_t height) {
    // The method decides the share's sides from the secret's sides, m and n; only those sides are
    // bounded, and nothing is built.
    const ShareSize size = ShareDimensions(method, m, n, width, height);
    return WithinShareBudget(n, size.width, size.height);
}

Result<ShareSet> MakeBlankShares(int n, std::uint64_t width, std::uint64_t height) {
    if (Outcome within = WithinShareBudget(n, width, height); !within)
        return std::move(within).fault();
    ShareSet shares;
    shares.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The image is constructed with rows then columns, so height comes before width.
        shares.emplace_back(static_cast<int>(height), static_cast<int>(width));
        // An allocation that fails leaves an image without pixels; the shares made so far are
        // dropped with the vector on return.
        if (!shares.back().HasPixels())
            return MakeFault(Failure::kImageNoMemory);
    }
    return shares;
}

Outcome CheckCoverBudget(const std::vector<BmpHeader>& covers) {
    std::uint64_t total = 0;
    for (const BmpHeader& cover : covers)
        total += cover.dataLength; // each at most 1 GiB, at most 9 of them
    // A total exactly equal to the budget still passes.
    if (total <= kCoverBudgetBytes)
        return {};
    return MakeFault(Failure::kSplitCoversOverBudget, {MiB(total), MiB(kCoverBudgetBytes)});
}

} // namespace lumisplit
