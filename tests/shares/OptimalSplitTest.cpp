// Splits with the contrast-optimal pairs, measured: for every (k,n) up to nine
// participants, the stack of k shares is darker over black secret pixels by
// the optimal contrast, and k - 1 shares look the same over white and black.

#include "ShareTestSupport.h"
#include "basis/Construction.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace lumisplit::test {
namespace {

constexpr int kWidth = 1024, kHeight = 512;
// Standard errors: 4 happens by chance about once in 16000 draws.
constexpr double kMostDeviation = 4;
constexpr long kMostOutsideTwo = 7;

TEST(OptimalSplitTest, RandomColumnsShowTheOptimalContrastAndHideTheSecretFromFewerShares) {
    const CBmpImage secret = RandomPicture(kWidth, kHeight, 1, 4242);
    // The measured contrast minus alpha, in standard errors, one per scheme.
    std::vector<double> deviations;
    for (int n = 2; n <= 9; ++n)
        for (int k = 2; k <= n; ++k) {
            SCOPED_TRACE("k = " + std::to_string(k) + ", n = " + std::to_string(n));
            const Result<BuiltPair> built =
                BuildPairWithContrast(ThresholdRequest(n, k, Construction::kOptimal));
            ASSERT_TRUE(built);
            SeededRandom random(static_cast<std::uint64_t>(100 * n + k));
            const auto shares = MakeShares(
                {.method = kRandomBasisColumn, .secret = secret, .basis = built->pair}, random);
            ASSERT_TRUE(shares);
            // [colour][stacked black] for shares 1..k; [look][colour] for shares 1..k-1.
            std::array<std::array<std::uint64_t, 2>, 2> stacked{};
            std::map<unsigned, std::array<std::uint64_t, 2>> looks;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const int colour = secret.GetPixelBW(y, x) == 'w' ? 0 : 1;
                    unsigned look = 0;
                    for (int p = 0; p < k; ++p)
                        look |= static_cast<unsigned>(ShareBlack((*shares)[p], y, x)) << p;
                    ++stacked[colour][look != 0 ? 1 : 0];
                    ++looks[look & ((1u << (k - 1)) - 1)][colour];
                }
            // Each pixel draws its column on its own, so the stacked blackness
            // is a Bernoulli variable per pixel with means differing by alpha.
            double mean[2], variance[2];
            for (int c = 0; c < 2; ++c) {
                const auto total = static_cast<double>(stacked[c][0] + stacked[c][1]);
                mean[c] = static_cast<double>(stacked[c][1]) / total;
                variance[c] = mean[c] * (1 - mean[c]) / total;
            }
            const double alpha = static_cast<double>(built->contrast.numerator) /
                                 static_cast<double>(built->contrast.denominator);
            const double error = std::sqrt(variance[0] + variance[1]);
            const double z = (mean[1] - mean[0] - alpha) / error;
            // Far beyond chance for any one of the 36 schemes: a wrong contrast.
            EXPECT_LT(std::fabs(z), kMostDeviation) << "white " << mean[0] << ", black " << mean[1];
            deviations.push_back(z);
            std::vector<std::array<std::uint64_t, 2>> counts;
            for (const auto& [look, count] : looks)
                counts.push_back(count);
            EXPECT_GT(SameDistributionPValue(counts), 1e-6);
        }
    // Within 2 standard errors for about 95% of the schemes, by chance alone
    // a few outside; 8 or more of 36 outside would happen once in 2500 runs.
    const auto within =
        std::ranges::count_if(deviations, [](double z) { return std::fabs(z) <= 2; });
    EXPECT_GE(within, static_cast<long>(deviations.size()) - kMostOutsideTwo);
    // Together the deviations average out: a bias shared by all would not.
    double sum = 0;
    for (double z : deviations)
        sum += z;
    EXPECT_LT(std::fabs(sum / std::sqrt(static_cast<double>(deviations.size()))), kMostDeviation);
}

} // namespace
} // namespace lumisplit::test
