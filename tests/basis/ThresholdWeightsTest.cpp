// The threshold schemes counted by weight: the optimal pair against an exact
// simplex and the explicit engines where they reach, the known closed forms
// up to n = 64, the classic pair against its pattern counts, the contrast's
// own check, and the refusals that name the limits.

#include "basis/ThresholdWeights.h"

#include "ExactLp.h"
#include "base/Limits.h"
#include "basis/AccessStructure.h"
#include "basis/PatternCounts.h"

#include <bit>
#include <gtest/gtest.h>
#include <numeric>

namespace lumisplit {
namespace {

std::string Text(Fraction f) {
    // Fractions are compared as text, so both sides must come out in the same reduced form.
    return FractionText(f);
}

std::vector<bool> AtLeast(int n, int k) {
    // Indexed by group bit mask, 2^n entries; a group is qualified when it has at least k members.
    std::vector<bool> qualified(std::size_t{1} << n);
    for (std::uint32_t g = 0; g < qualified.size(); ++g)
        qualified[g] = std::popcount(g) >= k;
    return qualified;
}

TEST(ThresholdWeightsTest, OptimalContrastIsTheExactLinearProgramsForSmallN) {
    // For n up to 5, the optimal contrast must equal the exact linear program's optimum for the
    // same threshold table.
    for (int n = 2; n <= 5; ++n)
        for (int k = 2; k <= n; ++k) {
            const Result<BuiltWeights> built =
                BuildWeightCounts(ThresholdRequest(n, k, Construction::kOptimal));
            ASSERT_TRUE(built) << k << "," << n;
            const std::optional<Fraction> exact = test::ExactOptimalContrast(n, AtLeast(n, k));
            ASSERT_TRUE(exact);
            EXPECT_EQ(built->contrast.text, Text(*exact)) << "(" << k << "," << n << ")";
        }
}

TEST(ThresholdWeightsTest, OptimalContrastIsTheEnginesUpToSeven) {
    // For n = 6 and 7, the weight path must match the pattern-count engine's optimal contrast.
    for (int n = 6; n <= 7; ++n)
        for (int k = 2; k <= n; ++k) {
            const SchemeRequest request = ThresholdRequest(n, k, Construction::kOptimal);
            const Result<BuiltWeights> weights = BuildWeightCounts(request);
            const Result<BuiltCounts> engine = BuildPatternCounts(request);
            ASSERT_TRUE(weights && engine) << k << "," << n;
            EXPECT_EQ(weights->contrast.text, Text(engine->contrast))
                << "(" << k << "," << n << ")";
        }
}

// The known optima: (2,n) floor(n/2) ceil(n/2) / (n (n - 1)), (n,n) 1/2^(n-1),
// the last one past 64-bit fractions.
TEST(ThresholdWeightsTest, OptimalContrastMatchesTheClosedFormsUpTo64) {
    for (const int n : {2, 10, 31, 64}) {
        const Result<BuiltWeights> two =
            BuildWeightCounts(ThresholdRequest(n, 2, Construction::kOptimal));
        ASSERT_TRUE(two);
        // For n = 10: h = 5, so the (2,10) contrast is 25 / 90 = 5/18, and (10,10) gives 1/512.
        const std::int64_t h = n / 2;
        EXPECT_EQ(two->contrast.text, Text(MakeFraction(h * (n - h), std::int64_t{n} * (n - 1))));
        const Result<BuiltWeights> all =
            BuildWeightCounts(ThresholdRequest(n, n, Construction::kOptimal));
        ASSERT_TRUE(all);
        // The denominator is built as an unsigned shift, so the text is still checked for n = 64.
        EXPECT_EQ(all->contrast.text, "1/" + std::to_string(std::uint64_t{1} << (n - 1)));
    }
    const Result<BuiltWeights> all64 =
        BuildWeightCounts(ThresholdRequest(64, 64, Construction::kOptimal));
    EXPECT_FALSE(all64->contrast.numerator); // 2^63 is no int64
}

// Every (k,n) of a few wide n: the pair keeps smaller groups blind (the
// contrast's own check), its m and counts agree, and its contrast is at
// least the classic one where that is offered.
TEST(ThresholdWeightsTest, EveryWideOptimalPairIsConsistentAndBeatsClassic) {
    for (const int n : {10, 23, 48, 64})
        for (int k = 2; k <= n; ++k) {
            const Result<BuiltWeights> built =
                BuildWeightCounts(ThresholdRequest(n, k, Construction::kOptimal));
            ASSERT_TRUE(built) << k << "," << n;
            const WeightCounts& counts = built->counts;
            // There is one white count for each weight 0 to n.
            ASSERT_EQ(counts.white.size(), static_cast<std::size_t>(n) + 1);
            ASSERT_EQ(WeightContrast(counts)->text, built->contrast.text);
            // The size of m stays at most 4 for these n.
            EXPECT_LE(counts.m.size(), 4u) << "(" << k << "," << n << ")";
            const Result<BuiltWeights> classic =
                BuildWeightCounts(ThresholdRequest(n, k, Construction::kClassic));
            // The comparison runs only when a classic pair is offered for this (k,n).
            if (classic) {
                EXPECT_GE(built->contrast.value, classic->contrast.value) << k << "," << n;
            }
        }
}

TEST(ThresholdWeightsTest, ClassicWeightsAreThePatternCountsByWeight) {
    for (int n = 2; n <= kMaxParticipants; ++n)
        for (int k = 2; k <= n; ++k) {
            // k = 2 is checked first, so (2,2) uses kScheme2N, not kSchemeNN.
            const Scheme scheme = k == 2 ? kScheme2N : (k == n ? kSchemeNN : kSchemeKN);
            SchemeRequest request = ThresholdRequest(n, k, Construction::kClassic);
            request.scheme = scheme;
            const Result<BuiltWeights> weights = BuildWeightCounts(request);
            const Result<BuiltCounts> patterns = BuildPatternCounts(request);
            ASSERT_TRUE(weights && patterns) << k << "," << n;
            std::vector<std::uint64_t> white(static_cast<std::size_t>(n) + 1);
            std::vector<std::uint64_t> black(white.size());
            // Adds the pattern counts up by popcount, so each weight bucket can be compared with
            // the weight path.
            for (const PatternCount& c : patterns->counts.white)
                white[static_cast<std::size_t>(std::popcount(c.pattern))] += c.count;
            for (const PatternCount& c : patterns->counts.black)
                black[static_cast<std::size_t>(std::popcount(c.pattern))] += c.count;
            for (int w = 0; w <= n; ++w) {
                const auto i = static_cast<std::size_t>(w);
                EXPECT_EQ(NarrowCount(weights->counts.white[i]), white[i]) << k << "," << n;
                EXPECT_EQ(NarrowCount(weights->counts.black[i]), black[i]) << k << "," << n;
            }
            EXPECT_EQ(NarrowCount(weights->counts.m), patterns->counts.m);
            EXPECT_EQ(weights->contrast.text, Text(patterns->contrast)) << k << "," << n;
        }
}

TEST(ThresholdWeightsTest, ClassicIsOfferedWhereItsCountsFit) {
    // Classic KN is offered up to n = 12, while (2,n) and (n,n) still build at 13, 40 and 64. A
    // classic (20,30) is refused as uncountable.
    EXPECT_EQ(LargestClassicWideN(), 12);
    for (const int n : {13, 40, 64}) {
        SchemeRequest two = ThresholdRequest(n, 2, Construction::kClassic);
        two.scheme = kScheme2N;
        EXPECT_TRUE(BuildWeightCounts(two));
        SchemeRequest all = ThresholdRequest(n, n, Construction::kClassic);
        all.scheme = kSchemeNN;
        EXPECT_TRUE(BuildWeightCounts(all));
    }
    const Result<BuiltWeights> over =
        BuildWeightCounts(ThresholdRequest(30, 20, Construction::kClassic));
    ASSERT_FALSE(over);
    EXPECT_EQ(over.fault().code, Failure::kBasisKNUncountable);
}

// Pairs that must not pass: a smaller group tells the sides apart, or the
// qualified groups see no gap.
TEST(ThresholdWeightsTest, ContrastRefusesLeakingOrBlindPairs) {
    // m is the sum of the white counts and n is one less than the number of weights, so the lists
    // must be n + 1 long.
    auto counts = [](int k, std::vector<std::uint64_t> white, std::vector<std::uint64_t> black) {
        const std::uint64_t m = std::accumulate(white.begin(), white.end(), std::uint64_t{0});
        WeightCounts c{
            .n = static_cast<int>(white.size()) - 1, .k = k, .m = {m}, .white = {}, .black = {}};
        for (const std::uint64_t w : white)
            c.white.push_back({w});
        for (const std::uint64_t b : black)
            c.black.push_back({b});
        return c;
    };
    // (2,3): weight 0 against weight 1 shows through a single share.
    EXPECT_FALSE(WeightContrast(counts(2, {1, 0, 0, 0}, {0, 1, 0, 0})));
    // Both sides alike: nothing to see.
    EXPECT_FALSE(WeightContrast(counts(2, {1, 1, 0, 0}, {1, 1, 0, 0})));
    // (2,2) as weights: 1/2.
    EXPECT_EQ(WeightContrast(counts(2, {1, 0, 1}, {0, 2, 0}))->text, "1/2");
}

// args are the fault's expected particulars, as strings in order.
struct RefusalCase {
    const char* name;
    Scheme scheme;
    int n, k;
    Method method;
    Failure failure;
    std::vector<std::string> args;
};

TEST(ThresholdWeightsTest, WideRequestsBeyondTheirLimitsAreRefusedNamingIt) {
    const RefusalCase cases[] = {
        {"65 participants",
         kSchemeKN,
         65,
         3,
         kRandomBasisColumn,
         Failure::kBasisParticipants,
         {"2", "64", "65"}},
        {"another method",
         kSchemeKN,
         20,
         3,
         kSquareSubpixelExpansion,
         Failure::kBasisWideMethod,
         {"20", "square", "9"}},
        {"general beyond 9",
         kSchemeGeneral,
         10,
         0,
         kRandomBasisColumn,
         Failure::kBasisParticipants,
         {"2", "9", "10"}},
        {"k beyond n",
         kSchemeKN,
         20,
         21,
         kRandomBasisColumn,
         Failure::kBasisThreshold,
         {"20", "21"}},
    };
    for (const RefusalCase& c : cases) {
        // Each case starts from an optimal threshold request and then overrides the scheme and the
        // method.
        SchemeRequest request = ThresholdRequest(c.n, c.k, Construction::kOptimal);
        request.scheme = c.scheme;
        request.method = c.method;
        const std::optional<Fault> refusal = WideRequestRefusal(request);
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->code, c.failure) << c.name;
        EXPECT_EQ(refusal->particulars, c.args) << c.name;
    }
    // An optimal (20,64) request is accepted and counts as wide, while (3,9) does not count as
    // wide.
    SchemeRequest fine = ThresholdRequest(64, 20, Construction::kOptimal);
    EXPECT_FALSE(WideRequestRefusal(fine));
    EXPECT_TRUE(IsWideRequest(fine));
    EXPECT_FALSE(IsWideRequest(ThresholdRequest(9, 3, Construction::kOptimal)));
}

} // namespace
} // namespace lumisplit
