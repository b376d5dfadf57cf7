/*
 * Tests BuildBasisPair through the test helper that takes the scheme as a number and the qualified
 * sets by pointer. One table checks that each bad or oversized request fails with its code and
 * that its message contains the listed figures. Other tests check that the elementary schemes
 * return their fixed matrices and that progress is reported step by step, or not at all when the
 * size is refused. The (k,n) pairs must have the tabulated column count, equal a pair expanded
 * from the distribution matrix and then stripped of common columns, and either pass
 * VerifyBasisPair or be refused for size.
 */
#include "basis/BasisPair.h"

#include "KNSizes.h"
#include "MatrixText.h"
#include "base/Limits.h"
#include "basis/BasisRequest.h"
#include "basis/Elementary.h"
#include "basis/PatternCounts.h"
#include "basis/RemoveCommonCols.h"
#include "basis/Threshold.h"
#include "basis/Verify.h"
#include "support/TestSupport.h"

#include <bit>
#include <gtest/gtest.h>
#include <set>

namespace lumisplit {
namespace {

using test::FromRows;

// Pairs of at most this many columns (before the removal) build in a moment.
constexpr std::uint64_t kMostBuiltColumns = std::uint64_t{1} << 23;

struct RefusalCase {
    const char* name;
    int scheme, n, k;
    std::optional<CMatrix> sets;
    Failure code;
    std::string figures = {}; // computed particulars the message must state
};

// Test names, not bytes, in failure messages.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// Every group of `size` of the 9 participants: all groups of size - 1 are
// then maximal forbidden, t = C(9, size - 1).
CMatrix AllGroupsOfNine(int size) {
    // Walks all 512 subsets of nine participants and keeps those with exactly `size` members. For
    // size 3 that is C(9,3) = 84 rows, and C(9,2) = 36 maximal forbidden sets, the t = 36 in the
    // GeneralOverBudget message.
    CMatrix m(0, 9);
    for (std::uint32_t code = 0; code < 512; ++code) {
        if (std::popcount(code) != size)
            continue;
        std::vector<int> row(9);
        for (int j = 0; j < 9; ++j)
            row[static_cast<std::size_t>(j)] = static_cast<int>((code >> j) & 1u);
        // Inserting at the current row count appends, so the rows come out in ascending code
        // order.
        m.InsertRow(m.GetRows(), row.data());
    }
    return m;
}

class BasisPairRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(BasisPairRefusalTest, RefusesWithOneClearMessage) {
    const RefusalCase& c = GetParam();
    // An absent optional becomes a null pointer, which the NoTable case uses to reach the
    // missing-table refusal.
    const CMatrix* sets = c.sets ? &*c.sets : nullptr;
    const Result<BasisPair> pair = test::BuildBasisPair(c.scheme, c.n, c.k, sets);
    ASSERT_FALSE(pair);
    EXPECT_EQ(pair.failure(), c.code);
    const std::string message = pair.fault().Text();
    // With the default empty figures, find returns 0, so cases that give no figures check only the
    // code.
    EXPECT_NE(message.find(c.figures), std::string::npos) << message;
}

// The two over-budget general cases quote different limits for n = 8 and n = 9, so the limit in a
// message depends on n. GeneralFarOverBudget gives the count as 2^125 instead of a decimal number.
INSTANTIATE_TEST_SUITE_P(
    Cases, BasisPairRefusalTest,
    testing::Values(
        RefusalCase{"SchemeAbove", 5, 3, 2, {}, Failure::kBasisUnknownScheme, "structure 5:"},
        RefusalCase{"SchemeBelow", -1, 3, 2, {}, Failure::kBasisUnknownScheme, "structure -1:"},
        RefusalCase{"TwoNWithOne", kScheme2N, 1, 2, {}, Failure::kBasisParticipants, "not 1."},
        RefusalCase{"NNWithTen", kSchemeNN, 10, 2, {}, Failure::kBasisParticipants, "not 10."},
        RefusalCase{"KNWithTen", kSchemeKN, 10, 2, {}, Failure::kBasisParticipants, "not 10."},
        RefusalCase{"GeneralWithZero", kSchemeGeneral, 0, 2, CMatrix(0, 0),
                    Failure::kBasisParticipants, "not 0."},
        RefusalCase{"ThresholdOne", kSchemeKN, 5, 1, {}, Failure::kBasisThreshold, "n = 5, not 1."},
        RefusalCase{
            "ThresholdAboveN", kSchemeKN, 5, 6, {}, Failure::kBasisThreshold, "n = 5, not 6."},
        // m after the removal of common columns decides.
        RefusalCase{"KNOverBudget",
                    kSchemeKN,
                    8,
                    7,
                    {},
                    Failure::kBasisKNTooLarge,
                    "n = 8, k = 7 needs 3556224000 subpixels per share, more than this tool can "
                    "build (limit 134217728)."},
        RefusalCase{"KNWithNAbove12",
                    kSchemeKN,
                    9,
                    8,
                    {},
                    Failure::kBasisKNTooLarge,
                    "n = 9, k = 8 needs 512096256000 subpixels"},
        RefusalCase{"SetsOfOtherWidth", kSchemeGeneral, 3, 0, FromRows({"1100"}),
                    Failure::kBasisQualifiedColumns, "has 4 columns, but there are n = 3"},
        RefusalCase{"SetsNotZeroOne", kSchemeGeneral, 3, 0, FromRows({"120"}),
                    Failure::kBasisQualifiedNotBinary},
        RefusalCase{"SetWithoutMember", kSchemeGeneral, 3, 0, FromRows({"110", "000"}),
                    Failure::kBasisQualifiedEmptySet},
        RefusalCase{"EmptySelection", kSchemeGeneral, 3, 0, CMatrix(0, 3),
                    Failure::kBasisNoQualifiedSet},
        RefusalCase{"NoTable", kSchemeGeneral, 3, 0, {}, Failure::kBasisNoQualifiedSet},
        RefusalCase{"EmptySelectionOfOtherWidth", kSchemeGeneral, 3, 0, CMatrix(0, 5),
                    Failure::kBasisNoQualifiedSet},
        RefusalCase{"GeneralOverBudget", kSchemeGeneral, 9, 0, AllGroupsOfNine(3),
                    Failure::kBasisGeneralTooLarge,
                    "n = 9 has t = 36 maximal forbidden sets and needs 34359738368 subpixels per "
                    "share, more than this tool can build (limit 119304647)."},
        RefusalCase{"GeneralFarOverBudget", kSchemeGeneral, 9, 0, AllGroupsOfNine(5),
                    Failure::kBasisGeneralTooLarge,
                    "t = 126 maximal forbidden sets and needs "
                    "2^125 subpixels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BasisPairTest, ElementarySchemesUseTheirOwnMatrices) {
    // The (2,2) scheme has two rows whatever n and k say.
    const Result<BasisPair> twoTwo = test::BuildBasisPair(kScheme22, 7, 5, nullptr);
    ASSERT_TRUE(twoTwo);
    EXPECT_EQ(twoTwo->S0, Basis22S0());
    EXPECT_EQ(twoTwo->S1, Basis22S1());
    // k = 0 is passed to (2,n) and (n,n) because those schemes ignore it.
    const Result<BasisPair> twoN = test::BuildBasisPair(kScheme2N, 5, 0, nullptr);
    ASSERT_TRUE(twoN);
    EXPECT_EQ(twoN->S0, Basis2NS0(5));
    EXPECT_EQ(twoN->S1, Basis2NS1(5));
    const Result<BasisPair> nn = test::BuildBasisPair(kSchemeNN, 4, 0, nullptr);
    ASSERT_TRUE(nn);
    EXPECT_EQ(nn->S0, BasisNNS0(4));
    EXPECT_EQ(nn->S1, BasisNNS1(4));
}

// With n = 3, both the k = 2 threshold and the general structure {1,2} report four calls, (1,4)
// through (4,4), with the total fixed from the first call.
TEST(BasisPairTest, LargeConstructionsTellTheirSteps) {
    const CMatrix sets = FromRows({"110"});
    for (const auto& [scheme, k] : {std::pair{kSchemeKN, 2}, std::pair{kSchemeGeneral, 0}}) {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> steps;
        ASSERT_TRUE(test::BuildBasisPair(scheme, 3, k, &sets,
                                         [&steps](std::uint64_t done, std::uint64_t total) {
                                             steps.emplace_back(done, total);
                                         }));
        EXPECT_EQ(steps, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                             {1, 4}, {2, 4}, {3, 4}, {4, 4}}))
            << scheme;
    }
    // Refused for its size before the first step.
    bool called = false;
    // The oversized (8,9) request must be refused before any progress step, so the callback flag
    // stays false.
    EXPECT_EQ(test::BuildBasisPair(kSchemeKN, 9, 8, nullptr,
                                   [&called](std::uint64_t, std::uint64_t) { called = true; })
                  .failure(),
              Failure::kBasisKNTooLarge);
    EXPECT_FALSE(called);
}

class KNAfterRemovalTest : public testing::TestWithParam<test::KNSize> {};

TEST_P(KNAfterRemovalTest, PixelExpansionAfterTheRemoval) {
    const test::KNSize& c = GetParam();
    const Result<BasisPair> pair = test::BuildBasisPair(kSchemeKN, c.n, c.k, nullptr);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->S0.GetCols(), c.m);
    EXPECT_EQ(pair->S1.GetCols(), c.m);
    EXPECT_EQ(pair->S0.GetRows(), c.n);
}

INSTANTIATE_TEST_SUITE_P(Table, KNAfterRemovalTest, testing::ValuesIn(test::kKNSizes));

// The (k,n) pair is written straight into its columns after the removal:
// the same matrices as D's columns expanded and then stripped, for every
// pair whose matrices before the removal are quick to build.
TEST(KNTableTest, WrittenPairEqualsTheExpandedAndStrippedOne) {
    for (int n = 2; n <= 9; ++n)
        for (int k = 2; k <= n; ++k) {
            if (KNSubpixelCount(n, k) > kMostBuiltColumns)
                continue;
            SCOPED_TRACE("k = " + std::to_string(k) + ", n = " + std::to_string(n));
            // D has n rounded up to a multiple of k rows; for n = 5, k = 2 that is (5 + 1) / 2 * 2
            // = 6.
            const CMatrix D = DistributionMatrix((n + k - 1) / k * k, k);
            CMatrix s0 = BasisKNS0(D, k, n);
            CMatrix s1 = BasisKNS1(D, k, n);
            // The expanded pair is stripped here so it can be compared with the pair
            // BuildBasisPair writes straight after the removal.
            RemoveCommonCols(s1, s0);
            const Result<BasisPair> pair = test::BuildBasisPair(kSchemeKN, n, k, nullptr);
            ASSERT_TRUE(pair);
            EXPECT_EQ(pair->S0, s0);
            EXPECT_EQ(pair->S1, s1);
        }
}

// Every pair 2 <= k <= n <= 9 either builds a pair that passes the check or
// is refused with the size message. The pairs of more than kMostBuiltColumns
// columns fit the budget (up to 1.8 GB for (6,9)); their build is measured in
// the benchmark instead of here.
TEST(KNTableTest, EveryPairBuildsOrIsRefused) {
    // Pairs are stored as {k, n}: these three are the only pairs the loop expects to be refused
    // for size.
    const std::set<std::pair<int, int>> refused = {{7, 8}, {7, 9}, {8, 9}};
    for (int n = 2; n <= 9; ++n)
        for (int k = 2; k <= n; ++k) {
            SCOPED_TRACE("k = " + std::to_string(k) + ", n = " + std::to_string(n));
            const std::optional<std::uint64_t> m =
                PairColumnCount(ThresholdRequest(n, k, Construction::kClassic));
            ASSERT_TRUE(m);
            // Accepted pairs above kMostBuiltColumns are only checked against the per-n limit and
            // are never built here.
            if (!refused.contains({k, n}) && *m > kMostBuiltColumns) {
                EXPECT_LE(*m, SubpixelLimit(n));
                continue;
            }
            const Result<BasisPair> pair = test::BuildBasisPair(kSchemeKN, n, k, nullptr);
            if (refused.contains({k, n})) {
                EXPECT_EQ(pair.failure(), Failure::kBasisKNTooLarge);
                continue;
            }
            ASSERT_TRUE(pair);
            EXPECT_EQ(pair->S0.GetRows(), n);
            EXPECT_EQ(pair->S1.GetRows(), n);
            EXPECT_EQ(pair->S0.GetCols(), pair->S1.GetCols());
            // The verifier is given the threshold rule: a group is qualified exactly when it has k
            // or more members.
            const PairVerdict check = VerifyBasisPair(
                *pair, [k](std::uint32_t group) { return std::popcount(group) >= k; });
            EXPECT_TRUE(check.passed) << check.failure;
        }
}

} // namespace
} // namespace lumisplit
