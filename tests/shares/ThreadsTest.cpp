// Splits on several threads: each block of rows draws from its own stream, so
// one key gives the same shares on any number of threads; fresh keys give
// fresh shares.

#include "ShareTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace lumisplit::test {
namespace {

class ThreadCountTest : public ::testing::TestWithParam<int> {};

TEST_P(ThreadCountTest, SameSeedSameSharesOnOneTwoAndThreeThreads) {
    // Tall enough for several blocks of rows, even for pixel sampling's
    // blocks of 2 rows.
    const int method = GetParam();
    const CBmpImage secret = RandomPicture(70, 300, 1, 4);
    const std::vector<CBmpImage> covers = RandomCovers(2, 70, 300, 50);
    Pair pair = PairKN22();
    const SeededRandom random(9);
    const auto one = Split(method, secret, pair, random, covers, 1);
    ASSERT_TRUE(one);
    for (const unsigned threads : {2u, 3u}) {
        const auto more = Split(method, secret, pair, random, covers, threads);
        ASSERT_TRUE(more);
        EXPECT_TRUE(SameShares(*one, *more)) << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, ThreadCountTest, ::testing::Range(0, 7),
                         [](const auto& info) { return "method" + std::to_string(info.param); });

TEST(FreshKeyTest, TwoUnseededSplitsDiffer) {
    const CBmpImage secret = RandomPicture(64, 8, 1, 5);
    for (const int method : {kRandomBasisColumn, kSquareSubpixelExpansion}) {
        Pair pair = Pair22();
        const auto first = Split(method, secret, pair, SystemRandom());
        const auto second = Split(method, secret, pair, SystemRandom());
        ASSERT_TRUE(first && second);
        EXPECT_FALSE(SameShares(*first, *second)) << "method " << method;
    }
}

TEST(PatternCountsTest, CountsGiveTheSharesOfTheirPair) {
    const CBmpImage secret = RandomPicture(50, 70, 1, 6);
    for (const int method : {kRandomBasisColumn, kPixelSampling, kExtendedPreserveSize}) {
        Pair pair = PairNN(3);
        const PatternCounts counts = CountPatterns(pair);
        const std::vector<CBmpImage> covers = RandomCovers(3, 50, 70, 60);
        const SeededRandom random(10);
        const auto fromPair = Split(method, secret, pair, random, covers);
        const auto fromCounts = MakeShares({.method = static_cast<Method>(method),
                                            .secret = secret,
                                            .basis = counts,
                                            .covers = covers},
                                           random);
        ASSERT_TRUE(fromPair && fromCounts);
        EXPECT_TRUE(SameShares(*fromPair, *fromCounts)) << "method " << method;
    }
    // The expansion methods lay out every column: counts are not enough.
    const PatternCounts counts = CountPatterns(Pair22());
    EXPECT_THROW(MakeShares({.method = kSquareSubpixelExpansion, .secret = secret, .basis = counts},
                            SeededRandom(1)),
                 std::invalid_argument);
}

} // namespace
} // namespace lumisplit::test
