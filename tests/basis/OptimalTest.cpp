/*
 * Tests the optimal construction against independent references. Threshold structures up to
 * kMaxParticipants are checked by the verifier, by the program over weights and by closed forms.
 * They are also checked by the exact rational simplex for n up to 5, by known contrasts and column
 * counts, and against the classic (k,n) construction. General structures given as set lists go
 * through the same checks where each applies. A last test covers fraction recovery from doubles.
 */
#include "basis/Optimal.h"

#include "BasisRequest.h"
#include "ExactLp.h"
#include "KNSizes.h"
#include "basis/General.h"
#include "basis/Verify.h"
#include "support/TestSupport.h"

#include <bit>
#include <gtest/gtest.h>
#include <sstream>

namespace lumisplit {
namespace {

// The pair's contrast as the verifier sees it, qualified groups decided by isQualified.
std::optional<Fraction> ContrastOf(const BasisPair& pair,
                                   const std::function<bool(std::uint32_t)>& isQualified) {
    // The verifier's smallest contrast is a count of subpixels, so dividing it by m, the column
    // count of S0, gives the relative contrast to compare with the engine's. A failed verdict
    // yields nullopt, so the caller's comparison fails too.
    const PairVerdict verdict = VerifyBasisPair(pair, isQualified);
    EXPECT_TRUE(verdict.passed) << verdict.failure;
    if (!verdict.passed || !verdict.smallestContrast)
        return std::nullopt;
    return MakeFraction(*verdict.smallestContrast, pair.S0.GetCols());
}

// When the request cannot build a structure, its fault is returned unchanged.
Result<OptimalPair> Threshold(int n, int k) {
    const Result<AccessStructure> s =
        SchemeStructure(ThresholdRequest(n, k, Construction::kOptimal));
    if (!s)
        return s.fault();
    return BuildOptimalPair(*s);
}

// k runs from 2 to n for every n, so every threshold of at most kMaxParticipants participants is
// solved.
TEST(OptimalThresholdTest, EveryPairUpToNinePassesTheVerifierAtTheWeightProgramsContrast) {
    for (int n = 2; n <= kMaxParticipants; ++n)
        for (int k = 2; k <= n; ++k) {
            SCOPED_TRACE("k = " + std::to_string(k) + ", n = " + std::to_string(n));
            const Result<OptimalPair> optimal = Threshold(n, k);
            ASSERT_TRUE(optimal);
            // The pair has one row per participant.
            EXPECT_EQ(optimal->pair.S0.GetRows(), n);
            EXPECT_EQ(
                ContrastOf(optimal->pair, [k](std::uint32_t g) { return std::popcount(g) >= k; }),
                optimal->contrast);
            // The program over weights is a different formulation of the same optimum.
            EXPECT_EQ(ThresholdOptimalContrast(n, k), optimal->contrast);
        }
}

TEST(OptimalThresholdTest, MeetsTheClosedForms) {
    for (int n = 2; n <= kMaxParticipants; ++n) {
        // For n = 3, (2,n) gives 1 * 2 / 6 = 1/3, and for n = 4 it gives 2 * 2 / 12 = 1/3,
        // matching the known cases below. (3,3) gives 1/4 with m = 4.
        SCOPED_TRACE("n = " + std::to_string(n));
        // (2,n): floor(n/2) ceil(n/2) / (n(n - 1)).
        EXPECT_EQ(Threshold(n, 2)->contrast, MakeFraction((n / 2) * ((n + 1) / 2), n * (n - 1)));
        // (n,n): 1 / 2^(n-1) with m = 2^(n-1).
        const Result<OptimalPair> nn = Threshold(n, n);
        EXPECT_EQ(nn->contrast, MakeFraction(1, 1 << (n - 1)));
        EXPECT_EQ(nn->pair.S0.GetCols(), 1 << (n - 1));
    }
}

// The range stops at five because ExactOptimalContrast builds a dense program over all 2^n groups.
TEST(OptimalThresholdTest, MatchesAnExactRationalSimplexUpToFive) {
    for (int n = 2; n <= 5; ++n)
        for (int k = 2; k <= n; ++k) {
            SCOPED_TRACE("k = " + std::to_string(k) + ", n = " + std::to_string(n));
            const Result<AccessStructure> s =
                SchemeStructure(ThresholdRequest(n, k, Construction::kOptimal));
            ASSERT_TRUE(s);
            EXPECT_EQ(test::ExactOptimalContrast(n, s->qualified), Threshold(n, k)->contrast);
        }
}

struct KnownCase {
    int k, n;
    Fraction contrast;
    int mostColumns; // the smallest m known at that contrast
};

TEST(OptimalThresholdTest, ReachesTheKnownContrastsWithAtMostTheKnownM) {
    // Each known m is only an upper bound: (4,6) at 1/18 allows up to 36 columns, so a smaller
    // pair also passes.
    const KnownCase cases[] = {{2, 3, {1, 3}, 3},   {2, 4, {1, 3}, 6},   {3, 4, {1, 6}, 6},
                               {3, 5, {1, 8}, 8},   {4, 5, {1, 15}, 15}, {4, 6, {1, 18}, 36},
                               {5, 6, {1, 30}, 30}, {3, 9, {5, 56}, 56}, {5, 9, {3, 200}, 200}};
    for (const KnownCase& c : cases) {
        SCOPED_TRACE("k = " + std::to_string(c.k) + ", n = " + std::to_string(c.n));
        const Result<OptimalPair> optimal = Threshold(c.n, c.k);
        ASSERT_TRUE(optimal);
        EXPECT_EQ(optimal->contrast, c.contrast);
        EXPECT_LE(optimal->pair.S0.GetCols(), c.mostColumns);
    }
}

std::optional<Fraction> ClassicContrast(int scheme, int n, int k, const CMatrix* Q,
                                        const std::function<bool(std::uint32_t)>& isQualified) {
    const Result<BasisPair> pair = test::BuildBasisPair(scheme, n, k, Q);
    // When the classic construction cannot build a pair, the result is nullopt, which the callers
    // reject with ASSERT_TRUE.
    return pair ? ContrastOf(*pair, isQualified) : std::nullopt;
}

TEST(OptimalThresholdTest, IsNeverBelowTheClassicConstruction) {
    for (const test::KNSize& c : test::kKNSizes) {
        SCOPED_TRACE("k = " + std::to_string(c.k) + ", n = " + std::to_string(c.n));
        // A threshold group is qualified when it holds k or more participants.
        const auto isQualified = [k = c.k](std::uint32_t g) { return std::popcount(g) >= k; };
        const std::optional<Fraction> classic =
            ClassicContrast(kSchemeKN, c.n, c.k, nullptr, isQualified);
        ASSERT_TRUE(classic);
        EXPECT_GE(Threshold(c.n, c.k)->contrast, *classic);
    }
}

// "1 2;2 3" -> one row per set.
CMatrix Sets(int n, const std::string& text) {
    // Participants are numbered from 1, so p sets column p - 1; n = 3 with "1 2;2 3" gives rows
    // 110 and 011. Starting with no rows fixes the width at n before rows are appended.
    CMatrix sets(0, n);
    std::stringstream all(text);
    for (std::string part; std::getline(all, part, ';');) {
        std::vector<int> row(static_cast<std::size_t>(n), 0);
        std::stringstream members(part);
        for (int p; members >> p;)
            row[static_cast<std::size_t>(p - 1)] = 1;
        sets.InsertRow(sets.GetRows(), row.data());
    }
    return sets;
}

Result<AccessStructure> GeneralStructure(const CMatrix& Q) {
    SchemeRequest request;
    request.scheme = kSchemeGeneral;
    // The participant count is taken from the width of Q.
    request.n = Q.GetCols();
    request.qualifiedSets = Q;
    return SchemeStructure(request);
}

struct GeneralCase {
    const char* name;
    int n;
    std::string sets;
};

void PrintTo(const GeneralCase& c, std::ostream* os) {
    *os << c.name;
}

class OptimalGeneralTest : public testing::TestWithParam<GeneralCase> {};

// The classic cumulative-array matrices are built only while 2^(t-1) stays small.
constexpr int kMostClassicSets = 14;

TEST_P(OptimalGeneralTest, PassesTheVerifierAndBeatsOrMatchesTheClassicConstruction) {
    const GeneralCase& c = GetParam();
    const CMatrix Q = Sets(c.n, c.sets);
    const auto isQualified = [&Q](std::uint32_t g) { return IsQualifiedGroup(Q, g); };
    const Result<AccessStructure> s = GeneralStructure(Q);
    ASSERT_TRUE(s);
    const Result<OptimalPair> optimal = BuildOptimalPair(*s);
    ASSERT_TRUE(optimal);
    EXPECT_EQ(ContrastOf(optimal->pair, isQualified), optimal->contrast);
    // The exact simplex runs only within its dense limit of five participants. The classic pair is
    // built only while the forbidden-set count stays within kMostClassicSets.
    if (c.n <= 5) {
        EXPECT_EQ(test::ExactOptimalContrast(c.n, s->qualified), optimal->contrast);
    }
    if (MaximalForbiddenSets(Q, c.n).GetRows() <= kMostClassicSets) {
        const std::optional<Fraction> classic =
            ClassicContrast(kSchemeGeneral, c.n, 0, &Q, isQualified);
        ASSERT_TRUE(classic);
        EXPECT_GE(optimal->contrast, *classic);
    }
}

// Single-member sets such as "1;2" let one participant qualify alone. In NineWithDummies,
// participants 4 to 9 belong to no set.
INSTANTIATE_TEST_SUITE_P(
    Structures, OptimalGeneralTest,
    testing::Values(GeneralCase{"AllPairsOfFour", 4, "1 2;1 3;1 4;2 3;2 4;3 4"},
                    GeneralCase{"OnePairOfTwo", 2, "1 2"}, GeneralCase{"EitherOfTwo", 2, "1;2"},
                    GeneralCase{"ChainOfThree", 3, "1 2;2 3"},
                    GeneralCase{"ChainOfFour", 4, "1 2;2 3;3 4"},
                    GeneralCase{"ChainOfFive", 5, "1 2;2 3;3 4;4 5"},
                    GeneralCase{"StarOfFour", 4, "1 2;1 3;1 4"},
                    GeneralCase{"StarOfSix", 6, "1 2;1 3;1 4;1 5;1 6"},
                    GeneralCase{"CycleOfFour", 4, "1 2;2 3;3 4;1 4"},
                    GeneralCase{"TwoDisjointPairs", 4, "1 2;3 4"},
                    GeneralCase{"DealerAndAnyTwo", 4, "1 2 3;1 2 4;1 3 4"},
                    GeneralCase{"OneAloneOrTwoOthers", 3, "1;2 3"},
                    GeneralCase{"PathOfTriples", 5, "1 2 3;3 4 5"},
                    GeneralCase{"ThreeOfFourAndAPair", 4, "1 2 3;2 3 4;1 4"},
                    GeneralCase{"FanoLines", 7, "1 2 3;1 4 5;1 6 7;2 4 6;2 5 7;3 4 7;3 5 6"},
                    GeneralCase{"TwoGroupsOfThree", 6, "1 2 3;4 5 6"},
                    GeneralCase{"AsymmetricFive", 5, "1 2;2 3 4;4 5;1 5"},
                    GeneralCase{"CompartmentsOfEight", 8, "1 2 3 4;5 6 7 8;1 5;2 6 7"},
                    GeneralCase{"ChainOfSeven", 7, "1 2;2 3;3 4;4 5;5 6;6 7"},
                    GeneralCase{"NineWithDummies", 9, "1;2 3"},
                    GeneralCase{"NineAsymmetric", 9, "1 2;2 3 4;5 6 7 8 9;1 9"},
                    // No rotation, but a mirror: the search runs on the mirrored schemes.
                    GeneralCase{"NineMirrored", 9, "1 2 3;4 5 6;7 8 9;1 5 9;3 5 7"},
                    GeneralCase{"NineRing", 9,
                                "1 2 3;2 3 4;3 4 5;4 5 6;5 6 7;6 7 8;7 8 9;8 9 1;9 1 2"}),
    [](const testing::TestParamInfo<GeneralCase>& info) { return std::string(info.param.name); });

TEST(OptimalGeneralTest, AThresholdWrittenAsSetsHasTheThresholdContrast) {
    // These are all ten triples of five participants, the same qualified groups as the (3,5)
    // threshold, whose contrast is listed above as 1/8.
    const CMatrix Q = Sets(5, "1 2 3;1 2 4;1 2 5;1 3 4;1 3 5;1 4 5;2 3 4;2 3 5;2 4 5;3 4 5");
    const Result<AccessStructure> s = GeneralStructure(Q);
    ASSERT_TRUE(s);
    EXPECT_EQ(BuildOptimalPair(*s)->contrast, Threshold(5, 3)->contrast);
}

TEST(FractionTest, RecoversSmallFractionsFromFloats) {
    // The arguments are the value, the tolerance and the largest denominator. 1e-13 lies within
    // 1e-7 of zero, so it comes back as 0/1.
    EXPECT_EQ(NearestFraction(5.0 / 56 + 1e-12, 1e-7, 1'000'000), (Fraction{5, 56}));
    EXPECT_EQ(NearestFraction(1e-13, 1e-7, 1'000'000), (Fraction{0, 1}));
    EXPECT_EQ(NearestFraction(3.0, 1e-7, 1'000'000), (Fraction{3, 1}));
    // Pi has no fraction with a denominator below 100 within 1e-7.
    EXPECT_EQ(NearestFraction(3.14159265358979, 1e-7, 100), std::nullopt);
    EXPECT_LT((Fraction{1, 3}), (Fraction{2, 5}));
    // The sign moves to the numerator and the fraction is reduced, so 6 / -36 becomes -1/6.
    EXPECT_EQ(MakeFraction(6, -36), (Fraction{-1, 6}));
}

} // namespace
} // namespace lumisplit
