// Threshold splits of up to 64 participants, drawn by weight: the weights of
// the drawn columns follow the pair's counts (one-digit and longer m), sampled
// forbidden groups see the same over white and black (chi-square, failing
// below p = 1e-6; fixed seeds), and sampled qualified groups stack as dark as
// the pair's counts say. A table of 2^n groups is never made.

#include "ShareTestSupport.h"
#include "basis/ThresholdWeights.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace lumisplit::test {
namespace {

struct WideCase {
    const char* name;
    int n, k;
    Construction construction;
};

// Up to 64 participants, so each pixel's black shares fit in one 64-bit word, bit p for
// participant p.
const WideCase kCases[] = {
    {"optimal3of12", 12, 3, Construction::kOptimal},
    {"classic3of12", 12, 3, Construction::kClassic},
    {"optimal5of20", 20, 5, Construction::kOptimal},
    {"optimal2of40", 40, 2, Construction::kOptimal},
    {"optimal20of64", 64, 20, Construction::kOptimal}, // m of two digits
    {"optimal64of64", 64, 64, Construction::kOptimal},
};

// Counts may be too long for a machine integer; going through their text gives a long double, and
// only ratios of them are used.
long double Value(const Digits& count) {
    return std::stold(CountText(count));
}

// Builds the coefficient as a running product: Binomial(5, 2) goes 1 * 4 / 1 = 4, then 4 * 5 / 2 =
// 10; a b outside 0 to a gives 0.
long double Binomial(int a, int b) {
    if (b < 0 || b > a)
        return 0;
    long double c = 1;
    for (int i = 1; i <= b; ++i)
        c = c * (a - b + i) / i;
    return c;
}

// The expected gap of a group of q: all-white columns of S0 less those of S1.
long double ExpectedGap(const WeightCounts& counts, int q) {
    const long double m = Value(counts.m);
    long double gap = 0;
    for (int w = 0; w <= counts.n; ++w) {
        const auto i = static_cast<std::size_t>(w);
        gap += (Value(counts.white[i]) - Value(counts.black[i])) / m * Binomial(counts.n - w, q) /
               Binomial(counts.n, q);
    }
    return gap;
}

// A group as participant indices, and each pixel's black bits over it.
using Group = std::vector<int>;

// Each group is the first size entries of a fresh shuffle, so members are distinct but a group may
// repeat.
std::vector<Group> SampledGroups(int n, int size, int count, std::mt19937_64& random) {
    std::vector<int> everyone(static_cast<std::size_t>(n));
    for (int p = 0; p < n; ++p)
        everyone[static_cast<std::size_t>(p)] = p;
    std::vector<Group> groups;
    for (int g = 0; g < count; ++g) {
        std::shuffle(everyone.begin(), everyone.end(), random);
        groups.emplace_back(everyone.begin(), everyone.begin() + size);
    }
    return groups;
}

class WideSplitTest : public ::testing::TestWithParam<WideCase> {};

TEST_P(WideSplitTest, WeightsLeaksAndContrastOfSampledGroups) {
    const WideCase& c = GetParam();
    const Result<BuiltWeights> built =
        BuildWeightCounts(ThresholdRequest(c.n, c.k, c.construction));
    ASSERT_TRUE(built);
    const WeightCounts& counts = built->counts;
    const CBmpImage secret = RandomPicture(256, 160, 1, 4000 + c.n);
    SeededRandom random(91);
    const Result<ShareSet> shares = MakeShares(
        {.method = kRandomBasisColumn, .secret = secret, .basis = std::cref(counts)}, random);
    ASSERT_TRUE(shares);
    ASSERT_EQ(shares->size(), static_cast<std::size_t>(c.n));

    // Per pixel: its colour (1: black) and the black participants' bits.
    struct Pixel {
        int colour;
        std::uint64_t column;
    };
    std::vector<Pixel> pixels;
    for (int y = 0; y < secret.Height(); ++y)
        for (int x = 0; x < secret.Width(); ++x) {
            // Bit p is set when share p is black over the pixel; colour 0 is white, 1 black.
            std::uint64_t column = 0;
            for (int p = 0; p < c.n; ++p)
                if (ShareBlack((*shares)[static_cast<std::size_t>(p)], y, x))
                    column |= std::uint64_t{1} << p;
            pixels.push_back({secret.GetPixelBW(y, x) == 'w' ? 0 : 1, column});
        }

    // The weights drawn against the counts, each side apart.
    for (int colour = 0; colour < 2; ++colour) {
        // White pixels draw weights from the white counts and black pixels from the black counts,
        // each side tested on its own.
        const std::vector<Digits>& side = colour == 0 ? counts.white : counts.black;
        std::vector<std::uint64_t> seen(static_cast<std::size_t>(c.n) + 1);
        std::uint64_t total = 0;
        for (const Pixel& pixel : pixels)
            if (pixel.colour == colour) {
                ++seen[static_cast<std::size_t>(std::popcount(pixel.column))];
                ++total;
            }
        double chi2 = 0, pooledSeen = 0, pooledExpected = 0;
        int categories = 0;
        for (std::size_t w = 0; w < seen.size(); ++w) {
            const double expected =
                static_cast<double>(Value(side[w]) / Value(counts.m)) * static_cast<double>(total);
            // A weight with a zero count must never be drawn at all.
            if (expected == 0) {
                EXPECT_EQ(seen[w], 0u) << "weight " << w << " is never drawn";
                continue;
            }
            // Weights expected fewer than 5 times are pooled into one category, as a chi-square
            // test needs.
            if (expected < 5) {
                pooledSeen += static_cast<double>(seen[w]);
                pooledExpected += expected;
                continue;
            }
            chi2 += std::pow(static_cast<double>(seen[w]) - expected, 2) / expected;
            ++categories;
        }
        if (pooledExpected > 0) {
            chi2 += std::pow(pooledSeen - pooledExpected, 2) / pooledExpected;
            ++categories;
        }
        // With a single category there is nothing to test; the degrees of freedom are categories -
        // 1.
        if (categories > 1) {
            EXPECT_GT(ChiSquareTail(chi2, categories - 1), 1e-6) << "colour " << colour;
        }
    }

    std::mt19937_64 sampler(5);
    // Forbidden groups of k - 1 (and of one): their black count and first bits.
    for (const int size : {c.k - 1, 1})
        for (const Group& group : SampledGroups(c.n, size, 4, sampler)) {
            // A group's view is its black count and the bits of its first four members, such as
            // "2:0110", counted apart for white and black pixels; a forbidden group must show the
            // same spread for both.
            std::map<std::string, std::array<std::uint64_t, 2>> looks;
            for (const Pixel& pixel : pixels) {
                int black = 0;
                std::string first;
                for (std::size_t i = 0; i < group.size(); ++i) {
                    const bool on = ((pixel.column >> group[i]) & 1) != 0;
                    black += on ? 1 : 0;
                    if (i < 4)
                        first += on ? '1' : '0';
                }
                ++looks[std::to_string(black) + ":" + first]
                       [static_cast<std::size_t>(pixel.colour)];
            }
            std::vector<std::array<std::uint64_t, 2>> table;
            for (const auto& [look, count] : looks)
                table.push_back(count);
            EXPECT_GT(SameDistributionPValue(table), 1e-6)
                << "a forbidden group of " << size << " tells white from black";
        }

    // Qualified groups of k, k + 1 and everyone: stacked, as dark as expected.
    for (const int size : {c.k, std::min(c.k + 1, c.n), c.n})
        for (const Group& group : SampledGroups(c.n, size, 2, sampler)) {
            std::uint64_t mask = 0;
            for (const int p : group)
                mask |= std::uint64_t{1} << p;
            std::array<double, 2> black{}, all{};
            for (const Pixel& pixel : pixels) {
                all[static_cast<std::size_t>(pixel.colour)] += 1;
                // A stacked pixel is black when any member's bit is set.
                black[static_cast<std::size_t>(pixel.colour)] += (pixel.column & mask) != 0 ? 1 : 0;
            }
            const double white = black[0] / all[0], dark = black[1] / all[1];
            // The standard error of a difference of two proportions; the gap must lie within five
            // of them.
            const double error =
                std::sqrt(white * (1 - white) / all[0] + dark * (1 - dark) / all[1]);
            const auto expected = static_cast<double>(ExpectedGap(counts, size));
            // Every sampled qualified size must be at least as dark as the construction's stated
            // contrast, allowing rounding.
            EXPECT_GE(expected, built->contrast.value * (1 - 1e-9)) << "a group of " << size;
            // The 1e-12 keeps the tolerance above zero when both rates are 0 or 1 and the error
            // vanishes.
            EXPECT_NEAR(dark - white, expected, 5 * error + 1e-12) << "a group of " << size;
        }
}

INSTANTIATE_TEST_SUITE_P(ThresholdSchemes, WideSplitTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WideCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(WideSplitTest, SharesDependOnTheSeedNotOnTheThreads) {
    const Result<BuiltWeights> built =
        BuildWeightCounts(ThresholdRequest(64, 20, Construction::kOptimal));
    ASSERT_TRUE(built);
    const CBmpImage secret = RandomPicture(100, 300, 1, 17);
    std::vector<ShareSet> made;
    // The same seed on one and on two threads must give the same shares.
    for (const unsigned threads : {1u, 2u}) {
        SeededRandom random(3);
        Result<ShareSet> shares = MakeShares({.method = kRandomBasisColumn,
                                              .secret = secret,
                                              .basis = std::cref(built->counts),
                                              .threads = threads},
                                             random);
        ASSERT_TRUE(shares);
        made.push_back(std::move(*shares));
    }
    EXPECT_TRUE(SameShares(made[0], made[1]));
    // Share names count from 1 and take as many digits as needed: index 9 is capa10.bmp.
    EXPECT_EQ(ShareName(9), "capa10.bmp");
    EXPECT_EQ(ShareName(63), "capa64.bmp");
}

TEST(WideSplitTest, WeightCountsTakeTheRandomColumnMethodAlone) {
    const Result<BuiltWeights> built =
        BuildWeightCounts(ThresholdRequest(12, 3, Construction::kOptimal));
    ASSERT_TRUE(built);
    const CBmpImage secret = RandomPicture(16, 16, 1, 1);
    SeededRandom random(1);
    const Result<ShareSet> shares = MakeShares(
        {.method = kPixelSampling, .secret = secret, .basis = std::cref(built->counts)}, random);
    // Weight counts are refused for pixel sampling with kBasisWideMethod, not thrown.
    ASSERT_FALSE(shares);
    EXPECT_EQ(shares.fault().code, Failure::kBasisWideMethod);
}

} // namespace
} // namespace lumisplit::test
