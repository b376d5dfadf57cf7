// Splits with the contrast-optimal pairs, measured: for every (k,n) up to nine
// participants, the stack of k shares is darker over black secret pixels by
// the optimal contrast, and k - 1 shares look the same over white and black;
// the same for a dense structure on nine participants whose pair is kept as
// counts only.

#include "ShareTestSupport.h"
#include "basis/AccessStructure.h"
#include "basis/Construction.h"
#include "basis/Optimal.h"
#include "basis/PatternCounts.h"
#include "shares/SplitBasis.h"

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

// A dense structure on nine participants (36 minimal sets of 3 to 5) whose
// optimal pair has hundreds of millions of columns: counts only.
SchemeRequest DenseNine() {
    const std::vector<std::vector<int>> sets = {
        {2, 3, 4, 8},    {1, 2, 6, 8, 9}, {1, 3, 6, 7},    {2, 4, 6, 7, 9}, {1, 2, 8, 9},
        {1, 2, 7, 8, 9}, {1, 5, 8, 9},    {3, 4, 6, 8, 9}, {1, 3, 8, 9},    {4, 6, 7},
        {1, 3, 4},       {1, 3, 7},       {1, 3, 4, 5, 9}, {4, 5, 6},       {4, 5, 7, 8},
        {2, 3, 4, 6, 8}, {5, 8, 9},       {3, 5, 6, 9},    {1, 2, 5, 6, 8}, {1, 3, 6, 7, 9},
        {2, 8, 9},       {3, 5, 6, 8},    {1, 2, 6, 9},    {6, 8, 9},       {1, 4, 6},
        {2, 3, 4, 6, 7}, {2, 4, 5, 6, 9}, {1, 4, 7, 9},    {1, 2, 4, 7, 8}, {3, 5, 8, 9},
        {1, 4, 6, 7, 9}, {1, 2, 4, 8},    {1, 2, 4, 5, 8}, {1, 3, 4, 5}};
    SchemeRequest request;
    request.scheme = kSchemeGeneral;
    request.n = 9;
    request.construction = Construction::kOptimal;
    request.qualifiedSets = CMatrix(0, 9);
    for (const std::vector<int>& set : sets) {
        std::vector<int> row(9, 0);
        for (int p : set)
            row[static_cast<std::size_t>(p - 1)] = 1;
        request.qualifiedSets.InsertRow(request.qualifiedSets.GetRows(), row.data());
    }
    return request;
}

TEST(OptimalSplitTest, APairKeptAsCountsOnlyShowsItsContrastAndHidesTheSecretFromForbiddenGroups) {
    SchemeRequest request = DenseNine();
    const Result<BuiltCounts> built = BuildPatternCounts(request);
    ASSERT_TRUE(built) << built.fault().Text();
    ASSERT_GT(built->counts.m, kMostOptimalMatrixColumns) << "the fixture needs counts only";
    const std::vector<bool> qualified = AcceptedStructure(request).qualified;
    const CBmpImage secret = RandomPicture(kWidth, kHeight, 1, 909);
    SeededRandom random(99);
    const auto shares = MakeShares(
        {.method = kRandomBasisColumn, .secret = secret, .basis = built->counts}, random);
    ASSERT_TRUE(shares) << shares.fault().Text();
    ASSERT_EQ(shares->size(), 9u);
    // How often each look of the nine shares (bit p: share p black) comes
    // over white (0) and black (1) secret pixels; every group's view is a
    // sum of these.
    std::vector<std::array<std::uint64_t, 2>> looks(512, {0, 0});
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            unsigned look = 0;
            for (int p = 0; p < 9; ++p)
                look |= static_cast<unsigned>(ShareBlack((*shares)[p], y, x)) << p;
            ++looks[look][secret.GetPixelBW(y, x) == 'w' ? 0 : 1];
        }
    const double alpha = static_cast<double>(built->contrast.numerator) /
                         static_cast<double>(built->contrast.denominator);
    int minimal = 0, maximal = 0;
    for (unsigned group = 1; group < 512; ++group) {
        bool isMinimal = qualified[group], isMaximal = !qualified[group];
        for (unsigned p = 0; p < 9; ++p) {
            const unsigned bit = 1u << p;
            if (group & bit)
                isMinimal = isMinimal && !qualified[group & ~bit];
            else
                isMaximal = isMaximal && qualified[group | bit];
        }
        if (isMinimal) {
            // Each pixel's stack is black or not on its own: the means differ
            // by the group's own h - l over m, at least alpha.
            ++minimal;
            double mean[2], variance[2];
            for (int c = 0; c < 2; ++c) {
                std::uint64_t black = 0, total = 0;
                for (unsigned look = 0; look < 512; ++look) {
                    total += looks[look][c];
                    black += (look & group) != 0 ? looks[look][c] : 0;
                }
                mean[c] = static_cast<double>(black) / static_cast<double>(total);
                variance[c] = mean[c] * (1 - mean[c]) / static_cast<double>(total);
            }
            const double error = std::sqrt(variance[0] + variance[1]);
            EXPECT_GT((mean[1] - mean[0] - alpha) / error, -kMostDeviation)
                << "qualified group " << group << ": white " << mean[0] << ", black " << mean[1];
            EXPECT_GT(mean[1] - mean[0], kMostDeviation * error) << "qualified group " << group;
        }
        if (isMaximal) {
            ++maximal;
            std::map<unsigned, std::array<std::uint64_t, 2>> seen;
            for (unsigned look = 0; look < 512; ++look)
                for (int c = 0; c < 2; ++c)
                    seen[look & group][c] += looks[look][c];
            std::vector<std::array<std::uint64_t, 2>> counts;
            for (const auto& [view, count] : seen)
                counts.push_back(count);
            EXPECT_GT(SameDistributionPValue(counts), 1e-6) << "forbidden group " << group;
        }
    }
    EXPECT_GT(minimal, 0);
    EXPECT_GT(maximal, 0);
    // The methods that lay out the matrices refuse it, naming the bound and
    // the method that takes it.
    request.method = kSmallestSquareWithFiller;
    const Result<SplitBasis> expanded = BuildSplitBasis(request, secret);
    ASSERT_FALSE(expanded);
    EXPECT_EQ(expanded.fault().code, Failure::kOptimalTooManyColumns);
    EXPECT_NE(expanded.fault().Text().find("random basis column method"), std::string::npos);
}

} // namespace
} // namespace lumisplit::test
