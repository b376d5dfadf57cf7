// The random sources: every bounded draw uniform (a biased draw would show the
// secret through the shares), bits fair, seeds reproducible, the system source
// unpredictable.

#include "random/RandomSource.h"
#include "shares/ShareTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace lumisplit::test {
namespace {

// The system source has no seed, so each of its checks can still fail by chance with a probability
// of about one in a million.
constexpr double kStrict = 1e-6; // p below this fails: a fixed seed keeps it deterministic

// Pearson's chi-square against an even split over the bins, with bins - 1 degrees of freedom,
// turned into a p-value. For example, counts {90, 110} expect 100 each, so chi2 = (100 + 100) /
// 100 = 2 with df 1.
double GoodnessOfFit(const std::vector<std::uint64_t>& observed) {
    double total = 0;
    for (auto count : observed)
        total += static_cast<double>(count);
    const double expected = total / static_cast<double>(observed.size());
    double chi2 = 0;
    for (auto count : observed)
        chi2 += (static_cast<double>(count) - expected) * (static_cast<double>(count) - expected) /
                expected;
    return ChiSquareTail(chi2, static_cast<double>(observed.size() - 1));
}

// A named factory, so each test gets a fresh source and each instance is named after its source.
struct SourceKind {
    const char* name;
    std::function<std::unique_ptr<RandomSource>()> make;
};

class RandomSourceTest : public ::testing::TestWithParam<SourceKind> {};

TEST_P(RandomSourceTest, BelowIsUniformForSmallBounds) {
    auto random = GetParam().make();
    for (std::uint32_t bound : {2u, 3u, 5u, 6u, 7u, 12u, 100u, 360u}) {
        SCOPED_TRACE(bound);
        std::vector<std::uint64_t> counts(bound);
        // 2000 draws per possible value, so every bin expects 2000.
        for (std::uint32_t i = 0; i < 2000 * bound; ++i) {
            const std::uint32_t value = random->Below(bound);
            ASSERT_LT(value, bound);
            ++counts[value];
        }
        EXPECT_GT(GoodnessOfFit(counts), kStrict);
    }
}

TEST_P(RandomSourceTest, MixedWidthsAcrossWordBoundariesStayUniform) {
    // 2-bit and 32-bit draws in turn straddle the 64-bit words of the pool.
    auto random = GetParam().make();
    // 2^31 + 1, so the bound spans nearly all of the 32-bit range.
    const std::uint32_t big = 0x80000001u;
    std::vector<std::uint64_t> small(3), high(16);
    for (int i = 0; i < 60000; ++i) {
        ++small[random->Below(3)];
        const std::uint32_t value = random->Below(big);
        ASSERT_LT(value, big);
        // The value is widened to 64 bits because value × 16 can pass 32 bits; the index falls in
        // 0..15.
        ++high[static_cast<std::size_t>(std::uint64_t{value} * 16 / big)];
    }
    EXPECT_GT(GoodnessOfFit(small), kStrict);
    EXPECT_GT(GoodnessOfFit(high), kStrict);
}

TEST_P(RandomSourceTest, WideBoundsAreUniformAcrossTheirRange) {
    // Bounds beyond 32 bits, their draws counted in 16 equal ranges.
    auto random = GetParam().make();
    // The bounds are 2^40 + 7 and 3 × 2^62 + 1.
    for (const std::uint64_t bound : {(std::uint64_t{1} << 40) + 7, (std::uint64_t{3} << 62) + 1}) {
        SCOPED_TRACE(bound);
        std::vector<std::uint64_t> ranges(16);
        for (int i = 0; i < 40000; ++i) {
            const std::uint64_t value = random->Below64(bound);
            ASSERT_LT(value, bound);
            // Each range is bound / 16 + 1 wide, which keeps the largest draw, bound - 1, in range
            // 15.
            ++ranges[static_cast<std::size_t>(value / (bound / 16 + 1))];
        }
        EXPECT_GT(GoodnessOfFit(ranges), kStrict);
    }
}

TEST_P(RandomSourceTest, BitsAreFairAndPairsIndependent) {
    auto random = GetParam().make();
    std::vector<std::uint64_t> pairs(4);
    for (int i = 0; i < 100000; ++i) {
        const int first = random->Bit() ? 1 : 0;
        // The index first × 2 + second counts the pairs 00, 01, 10 and 11, which a fair and
        // independent source fills equally.
        ++pairs[static_cast<std::size_t>(first * 2 + (random->Bit() ? 1 : 0))];
    }
    EXPECT_GT(GoodnessOfFit(pairs), kStrict);
}

TEST_P(RandomSourceTest, BoundOfOneAlwaysGivesZero) {
    auto random = GetParam().make();
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(random->Below(1), 0u);
}

// The name lambda ends each test's name with Seeded or System.
INSTANTIATE_TEST_SUITE_P(
    Sources, RandomSourceTest,
    ::testing::Values(SourceKind{"Seeded", [] { return std::make_unique<SeededRandom>(12345); }},
                      SourceKind{"System", [] { return std::make_unique<SystemRandom>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// 64 draws below 0xFFFFFFFF, close to the full 32-bit range, used as a fingerprint for comparing
// sources.
std::vector<std::uint32_t> Draws(RandomSource& random) {
    std::vector<std::uint32_t> values;
    for (int i = 0; i < 64; ++i)
        values.push_back(random.Below(0xFFFFFFFFu));
    return values;
}

TEST(SeededRandomTest, SameSeedSameDrawsOtherSeedOtherDraws) {
    SeededRandom a(42), b(42), c(43);
    const auto first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    EXPECT_NE(first, Draws(c));
}

std::vector<std::uint64_t> Words(ChaChaStream stream) {
    std::vector<std::uint64_t> words;
    // Past the first block of output, where the stream takes its next key.
    for (int i = 0; i < 5000; ++i)
        words.push_back(stream.Word());
    return words;
}

// The same seed and index repeat a stream; another index or seed changes it, and two system
// sources give different streams.
TEST(KeyedRandomTest, AStreamRepeatsForItsIndexAndDiffersAcrossIndicesAndKeys) {
    const SeededRandom a(42), b(42), c(43);
    const auto first = Words(a.Stream(7));
    EXPECT_EQ(first, Words(b.Stream(7)));
    EXPECT_NE(first, Words(a.Stream(8)));
    EXPECT_NE(first, Words(c.Stream(7)));
    const SystemRandom d, e;
    EXPECT_NE(Words(d.Stream(7)), Words(e.Stream(7)));
}

TEST(SystemRandomTest, TwoSourcesDrawDifferently) {
    SystemRandom a, b;
    EXPECT_NE(Draws(a), Draws(b));
}

// The statistical tests rest on this p-value: check it against table values.
TEST(ChiSquareTailTest, MatchesTableValues) {
    struct Case {
        double chi2, df, p;
    };
    // Each chi2 is the table's critical value for its df and p. With 2 degrees of freedom the tail
    // is e^(-chi2/2), so 2.0 gives e^-1 ≈ 0.367879.
    for (const Case& c : {Case{3.841, 1, 0.05}, Case{18.307, 10, 0.05}, Case{6.635, 1, 0.01},
                          Case{124.342, 100, 0.05}, Case{2.0, 2, 0.367879}}) {
        SCOPED_TRACE(c.chi2);
        // The tolerance is 0.1 % of the expected p.
        EXPECT_NEAR(ChiSquareTail(c.chi2, c.df), c.p, c.p * 1e-3);
    }
}

} // namespace
} // namespace lumisplit::test
