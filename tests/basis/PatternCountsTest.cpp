/*
 * Checks that BuildPatternCounts, which gives each side's column patterns with how often each
 * occurs, agrees with the explicitly built basis matrices wherever those can be built. Where they
 * cannot, it checks secrecy and contrast straight from the counts. Explicit cases compare the
 * counts, the contrast and, for the classic construction, PairColumnCount against
 * BuildPairWithContrast and CountPatterns. Counted-only cases project both sides onto every
 * nonempty group: a forbidden group must see the same multiset on both sides, and a qualified
 * group must see at least gap more all-white columns on the white side. Refusals must match the
 * explicit build's fault, and progress must report its steps and honour a stop flag.
 */
#include "basis/PatternCounts.h"

#include "MatrixText.h"
#include "base/Limits.h"
#include "basis/Construction.h"
#include "basis/General.h"
#include "basis/Threshold.h"
#include "support/TestSupport.h"

#include <atomic>
#include <bit>
#include <gtest/gtest.h>
#include <map>

namespace lumisplit {
namespace {

using test::FromRows;

// A named request for the parameterised suites; the name becomes the test name through CaseName.
struct CountsCase {
    std::string name;
    SchemeRequest request;
    // Only for the cases that are not built explicitly: h - l of the weakest
    // qualified group.
    std::uint64_t gap = 0;
};

// Lets gtest print a failing parameter by its name instead of dumping its bytes.
void PrintTo(const CountsCase& c, std::ostream* os) {
    *os << c.name;
}

// Test names must be unique within an instantiation, so each generator below gives every case a
// distinct name.
std::string CaseName(const testing::TestParamInfo<CountsCase>& info) {
    return info.param.name;
}

// Sets only scheme, n and construction; k keeps its default, so threshold cases go through
// ThresholdRequest instead.
SchemeRequest Request(Scheme scheme, int n, Construction construction = Construction::kClassic) {
    SchemeRequest request;
    request.scheme = scheme;
    request.n = n;
    request.construction = construction;
    return request;
}

// Each string is one qualified set, one character per participant, as read by FromRows.
SchemeRequest General(int n, const std::vector<std::string>& sets,
                      Construction construction = Construction::kClassic) {
    SchemeRequest request = Request(kSchemeGeneral, n, construction);
    request.qualifiedSets = FromRows(sets);
    return request;
}

// For example k = 3, n = 5, optimal gives "KN3of5Optimal"; classic adds no suffix.
std::string KNName(int k, int n, Construction construction) {
    return "KN" + std::to_string(k) + "of" + std::to_string(n) +
           (construction == Construction::kOptimal ? "Optimal" : "");
}

// Every group of `size` of the 9 participants as a table of sets.
std::vector<std::string> AllGroupsOfNine(int size) {
    // Walks all 2^9 = 512 bit codes and keeps those with exactly size bits set; bit j becomes
    // character j, so size 3 yields C(9,3) = 84 rows.
    std::vector<std::string> rows;
    for (std::uint32_t code = 0; code < 512; ++code)
        if (std::popcount(code) == size) {
            std::string row;
            for (int j = 0; j < 9; ++j)
                row += ((code >> j) & 1u) != 0 ? '1' : '0';
            rows.push_back(row);
        }
    return rows;
}

// A reference predicate independent of the engine: kSchemeKN counts members against k, general
// asks the qualified-set table. Every other scheme reads as unqualified, so only these two schemes
// get the qualified-group check below.
bool IsQualified(const SchemeRequest& request, std::uint32_t group) {
    switch (request.scheme) {
    case kSchemeKN:
        return std::popcount(group) >= request.k;
    case kSchemeGeneral:
        return IsQualifiedGroup(request.qualifiedSets, group);
    default:
        return false;
    }
}

// The classic (k,n) pairs of at most this many columns before the removal
// take a moment to build; (9,9), with 92897280, takes seconds and 2 GB.
constexpr std::uint64_t kMostBuiltColumns = std::uint64_t{1} << 23;

// Hand-picked structures first, then (2,n) and (n,n) for every n from 2 to kMaxParticipants, then
// the classic (k,n) pairs under the column budget and the optimal ones for n up to 6.
std::vector<CountsCase> ExplicitCases() {
    std::vector<CountsCase> cases = {
        {"TwoTwo", Request(kScheme22, 2)},
        {"TwoTwoWhateverN", Request(kScheme22, 7)},
        {"ChainOfFour", General(4, {"1100", "0110", "0011"})},
        {"TwoDisjointPairs", General(4, {"1100", "0011"})},
        {"OneAloneOrTwoOthers", General(3, {"100", "011"})},
        {"SetsNotMinimal", General(3, {"110", "111"})},
        {"StarOfSix", General(6, {"110000", "101000", "100100", "100010", "100001"})},
        {"NineWithDummies", General(9, {"100000000", "011000000"})},
        {"NineAsymmetric", General(9, {"110000000", "011100000", "000011111", "100000001"})},
        {"ChainOfFourOptimal", General(4, {"1100", "0110", "0011"}, Construction::kOptimal)},
        {"StarOfSixOptimal",
         General(6, {"110000", "101000", "100100", "100010", "100001"}, Construction::kOptimal)},
    };
    for (int n = 2; n <= kMaxParticipants; ++n) {
        cases.push_back({"TwoOf" + std::to_string(n), Request(kScheme2N, n)});
        cases.push_back({"AllOf" + std::to_string(n), Request(kSchemeNN, n)});
        for (int k = 2; k <= n; ++k) {
            // Filters on the column count before removal: (8,8) has 5160960 and is built, while
            // (9,9) has 92897280 and exceeds 2^23 = 8388608.
            if (KNSubpixelCount(n, k) <= kMostBuiltColumns)
                cases.push_back({KNName(k, n, Construction::kClassic),
                                 ThresholdRequest(n, k, Construction::kClassic)});
            // The optimal engine's programs stay quick up to six participants.
            if (n <= 6)
                cases.push_back({KNName(k, n, Construction::kOptimal),
                                 ThresholdRequest(n, k, Construction::kOptimal)});
        }
    }
    return cases;
}

class CountsOfExplicitPairTest : public testing::TestWithParam<CountsCase> {};

TEST_P(CountsOfExplicitPairTest, EqualTheCountsOfTheBuiltMatrices) {
    const SchemeRequest& request = GetParam().request;
    // Both paths must succeed before anything is compared; ASSERT stops the case otherwise.
    const Result<BuiltPair> built = BuildPairWithContrast(request);
    ASSERT_TRUE(built);
    const Result<BuiltCounts> counted = BuildPatternCounts(request);
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->counts, CountPatterns(built->pair));
    EXPECT_EQ(counted->contrast, built->contrast);
    // PairColumnCount is compared with the built matrix's width only for the classic construction.
    if (request.construction == Construction::kClassic) {
        EXPECT_EQ(PairColumnCount(request), built->pair.S0.GetCols());
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, CountsOfExplicitPairTest, testing::ValuesIn(ExplicitCases()),
                         CaseName);

// Recursive; 0 and 1 both give 1. The largest argument used below is 16 - 8 = 8 (k = 8, n = 9, N =
// 16), well inside 64 bits.
std::uint64_t Factorial(int a) {
    return a <= 1 ? 1 : static_cast<std::uint64_t>(a) * Factorial(a - 1);
}

// Every classic (k,n) up to nine, also those too large to build, and general
// structures far beyond the matrices' budget. A group of exactly k gets all k
// labels of a column of D in k! (N - k)! / ((q - 1)!)^k columns, and only
// there does it see one more black subpixel in S1; the cumulative array gives
// every qualified group a gap of one.
std::vector<CountsCase> CountedOnlyCases() {
    // The dense general cases expect a gap of exactly one column.
    std::vector<CountsCase> cases = {
        {"GeneralEveryThreeOfNine", General(9, AllGroupsOfNine(3)), 1},
        {"GeneralEveryFiveOfNine", General(9, AllGroupsOfNine(5)), 1},
    };
    for (int n = 2; n <= kMaxParticipants; ++n)
        for (int k = 2; k <= n; ++k) {
            // N is n rounded up to a multiple of k, and q is the number of rows per label. For n =
            // 5, k = 2: N = 6, q = 3, so gap = 2! * 4! / (2!)^2 = 48 / 4 = 12.
            const int N = (n + k - 1) / k * k;
            const int q = N / k;
            // Dividing by (q - 1)! one label at a time stays exact, because N - k = k (q - 1)
            // makes (N - k)! / ((q - 1)!)^k a multinomial coefficient. For (2,2), q = 1 and the
            // gap is 2! * 0! = 2.
            std::uint64_t gap = Factorial(k) * Factorial(N - k);
            for (int label = 0; label < k; ++label)
                gap /= Factorial(q - 1);
            cases.push_back({KNName(k, n, Construction::kClassic),
                             ThresholdRequest(n, k, Construction::kClassic), gap});
        }
    return cases;
}

using Seen = std::map<std::uint32_t, std::uint64_t>;

// The columns of one side as a group sees them.
Seen Restricted(const std::vector<PatternCount>& side, std::uint32_t group) {
    // Masks every pattern to the group's bits and merges the counts: with group 0b001, patterns
    // 0b101 and 0b001 both land under key 1.
    Seen seen;
    for (const PatternCount& c : side)
        seen[c.pattern & group] += c.count;
    return seen;
}

// Each count is at least 1, each pattern fits in n bits, and strictly rising patterns rule out
// duplicates. The counts also add up to m.
void ExpectWellFormed(const std::vector<PatternCount>& side, const PatternCounts& counts) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < side.size(); ++i) {
        EXPECT_GE(side[i].count, 1u);
        EXPECT_LT(side[i].pattern, 1u << counts.n);
        if (i > 0) {
            EXPECT_LT(side[i - 1].pattern, side[i].pattern);
        }
        sum += side[i].count;
    }
    EXPECT_EQ(sum, counts.m);
}

class CountsWithoutMatricesTest : public testing::TestWithParam<CountsCase> {};

TEST_P(CountsWithoutMatricesTest, HideTheSecretFromForbiddenGroupsAndShowItToQualifiedOnes) {
    const CountsCase& c = GetParam();
    const Result<BuiltCounts> counted = BuildPatternCounts(c.request);
    ASSERT_TRUE(counted);
    const PatternCounts& counts = counted->counts;
    EXPECT_EQ(counts.n, c.request.n);
    ExpectWellFormed(counts.white, counts);
    ExpectWellFormed(counts.black, counts);
    EXPECT_EQ(PairColumnCount(c.request), counts.m);
    // The expected contrast is the declared gap over the column count m.
    EXPECT_EQ(counted->contrast,
              MakeFraction(static_cast<std::int64_t>(c.gap), static_cast<std::int64_t>(counts.m)));
    // Covers every nonempty group of the n participants, 511 of them when n = 9.
    for (std::uint32_t group = 1; group < (1u << counts.n); ++group) {
        const Seen white = Restricted(counts.white, group);
        const Seen black = Restricted(counts.black, group);
        // A forbidden group must see the same patterns with the same counts on both sides, or it
        // could tell the secret.
        if (!IsQualified(c.request, group)) {
            EXPECT_EQ(white, black) << "group " << group;
            continue;
        }
        // Columns that the group sees all white.
        EXPECT_GE(white.contains(0) ? white.at(0) : 0,
                  (black.contains(0) ? black.at(0) : 0) + c.gap)
            << "group " << group;
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, CountsWithoutMatricesTest, testing::ValuesIn(CountedOnlyCases()),
                         CaseName);

// The count equals the 92897280 columns before removal listed in the size table, so nothing is
// dropped for (9,9).
TEST(CountsWithoutMatricesTest, NineOfNineKeepsAllItsColumns) {
    EXPECT_EQ(PairColumnCount(ThresholdRequest(9, 9, Construction::kClassic)),
              std::uint64_t{92897280});
}

// The scheme is a plain int so that out-of-range values such as 5 and -1 can be cast into Scheme.
struct RefusalCase {
    const char* name;
    int scheme, n, k;
    std::vector<std::string> sets;
    Construction construction = Construction::kClassic;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class CountsRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(CountsRefusalTest, RefusesAsTheExplicitBuildDoes) {
    const RefusalCase& c = GetParam();
    SchemeRequest request;
    request.scheme = static_cast<Scheme>(c.scheme);
    request.n = c.n;
    request.k = c.k;
    // An empty list becomes a table with no rows and n columns, which the EmptySelection cases
    // rely on.
    request.qualifiedSets = c.sets.empty() ? CMatrix(0, c.n) : FromRows(c.sets);
    request.construction = c.construction;
    const Result<BuiltPair> built = BuildPairWithContrast(request);
    ASSERT_FALSE(built);
    EXPECT_NE(built.failure(), Failure::kNone);
    // No column count is offered for a refused request.
    EXPECT_FALSE(PairColumnCount(request));
    const Result<BuiltCounts> counted = BuildPatternCounts(request);
    ASSERT_FALSE(counted);
    // Both paths must refuse with the same fault; its text is printed on a mismatch.
    EXPECT_EQ(counted.fault(), built.fault()) << counted.fault().Text();
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, CountsRefusalTest,
    testing::Values(
        RefusalCase{"SchemeAbove", 5, 3, 2, {}}, RefusalCase{"SchemeBelow", -1, 3, 2, {}},
        RefusalCase{"TwoNWithOne", kScheme2N, 1, 2, {}},
        RefusalCase{"NNWithTen", kSchemeNN, 10, 2, {}},
        RefusalCase{"KNWithTen", kSchemeKN, 10, 2, {}},
        RefusalCase{"ThresholdOne", kSchemeKN, 5, 1, {}},
        RefusalCase{"ThresholdAboveN", kSchemeKN, 5, 6, {}},
        RefusalCase{"SetsOfOtherWidth", kSchemeGeneral, 3, 0, {"1100"}},
        RefusalCase{"SetsNotZeroOne", kSchemeGeneral, 3, 0, {"120"}},
        RefusalCase{"SetWithoutMember", kSchemeGeneral, 3, 0, {"110", "000"}},
        RefusalCase{"EmptySelection", kSchemeGeneral, 3, 0, {}},
        RefusalCase{"OptimalThresholdAboveN", kSchemeKN, 4, 5, {}, Construction::kOptimal},
        RefusalCase{"OptimalEmptySelection", kSchemeGeneral, 3, 0, {}, Construction::kOptimal}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The classic (5,3) request reports two steps, (1,2) then (2,2), in that order.
TEST(CountsProgressTest, TellsItsStepsAndStopsSilently) {
    const SchemeRequest request = ThresholdRequest(5, 3, Construction::kClassic);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> steps;
    EXPECT_TRUE(BuildPatternCounts(request, [&steps](std::uint64_t done, std::uint64_t total) {
        steps.emplace_back(done, total);
    }));
    EXPECT_EQ(steps, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{1, 2}, {2, 2}}));
    // Stopped, not refused: no code for a caller to pass on.
    const std::atomic<bool> stop = true;
    const Result<BuiltCounts> stopped = BuildPatternCounts(request, Progress({}, stop));
    EXPECT_FALSE(stopped);
    EXPECT_EQ(stopped.failure(), Failure::kStopped);
}

} // namespace
} // namespace lumisplit
