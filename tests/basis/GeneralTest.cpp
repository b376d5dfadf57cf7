/*
 * Checks the general construction from a selection Q of qualified sets, one row per set and one
 * 0/1 column per participant. Two predicates decide whether a group holds a selected set. Each
 * parameterised case then walks Q through MaximalForbiddenSets, CumulativeArray, GeneralBasisS0/S1
 * and RemoveCommonCols, comparing every intermediate table as row strings. A size test follows the
 * column counts for four participants. A seeded random test passes each built pair through the
 * verifier and requires every qualified group to see exactly one more black subpixel in S1 than in
 * S0.
 */
#include "basis/General.h"

#include "MatrixText.h"
#include "basis/BasisPair.h"
#include "basis/BasisRequest.h"
#include "basis/RemoveCommonCols.h"
#include "basis/Verify.h"
#include "random/RandomSource.h"

#include <bit>
#include <gtest/gtest.h>

namespace lumisplit {
namespace {

using test::FromRows;
using test::ToRows;
using Rows = std::vector<std::string>;

// A group qualifies when some row of Q lies inside it. {1,0,1} fails because both rows need
// participant 2. A Q with no rows qualifies no group, not even the full one.
TEST(IsQualifiedSetTest, ARowMustFitInsideTheGroup) {
    const CMatrix Q = FromRows({"110", "011"});
    EXPECT_TRUE(IsQualifiedSet(Q, std::vector<int>{1, 1, 0}));
    EXPECT_TRUE(IsQualifiedSet(Q, std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(IsQualifiedSet(Q, std::vector<int>{1, 0, 1}));
    EXPECT_FALSE(IsQualifiedSet(CMatrix(0, 3), std::vector<int>{1, 1, 1}));
}

// Bit j of the code stands for column j of Q, so row "110" is code 0b011 and row "011" is 0b110.
// 0b101 holds participants 1 and 3, which together contain neither row.
TEST(IsQualifiedGroupTest, ARowMustFitInsideTheGroupCode) {
    const CMatrix Q = FromRows({"110", "011"});
    EXPECT_TRUE(IsQualifiedGroup(Q, 0b011));
    EXPECT_TRUE(IsQualifiedGroup(Q, 0b111));
    EXPECT_TRUE(IsQualifiedGroup(Q, 0b110));
    EXPECT_FALSE(IsQualifiedGroup(Q, 0b101));
    EXPECT_FALSE(IsQualifiedGroup(Q, 0b010));
    EXPECT_FALSE(IsQualifiedGroup(CMatrix(0, 3), 0b111));
}

struct GeneralCase {
    const char* name;
    int n;
    Rows Q;
    Rows F, A;
    Rows S0before, S1before;
    Rows S0, S1; // after the removal
};

// Test names, not bytes, in failure messages.
void PrintTo(const GeneralCase& c, std::ostream* os) {
    *os << c.name;
}

// The tables of the set {1,2} among three participants, from selections Q
// that must give just these.
GeneralCase Set12OfThree(const char* name, Rows Q) {
    // F holds {1,3} and {2,3}. A has a 1 where the participant is outside that forbidden set, so
    // participant 3, being in both, gets "00". S0 and S1 share no column here, so the tables
    // before and after removal are the same.
    const Rows S0{"01", "01", "00"}, S1{"01", "10", "00"};
    return {name, 3, std::move(Q), {"101", "011"}, {"01", "10", "00"}, S0, S1, S0, S1};
}

class GeneralConstructionTest : public testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralConstructionTest, EveryStepGivesTheExpectedTable) {
    const GeneralCase& c = GetParam();
    const int n = c.n;
    // An empty row list carries no participant count, so the 0 x n matrix is built directly.
    const CMatrix Q = c.Q.empty() ? CMatrix(0, n) : FromRows(c.Q);
    const CMatrix F = MaximalForbiddenSets(Q, n);
    EXPECT_EQ(ToRows(F), c.F);
    const CMatrix A = CumulativeArray(F);
    EXPECT_EQ(ToRows(A), c.A);
    CMatrix S0 = GeneralBasisS0(A, n);
    CMatrix S1 = GeneralBasisS1(A, n);
    EXPECT_EQ(ToRows(S0), c.S0before);
    EXPECT_EQ(ToRows(S1), c.S1before);
    // S1 is passed first; the expected tables show each shared column removed from both matrices.
    RemoveCommonCols(S1, S0);
    EXPECT_EQ(ToRows(S0), c.S0);
    EXPECT_EQ(ToRows(S1), c.S1);
}

// In AllPairsOfThree, S0 has columns 000 and three 111, and S1 has 011, 101, 110 and 111. Only one
// 111 is paired and removed, leaving three columns in each, with S0 keeping its other two copies
// of 111.
INSTANTIATE_TEST_SUITE_P(
    Examples, GeneralConstructionTest,
    testing::Values(GeneralCase{"Sets12And23",
                                3,
                                {"110", "011"},
                                {"010", "101"},
                                {"10", "01", "10"},
                                {"01", "01", "01"},
                                {"10", "01", "10"},
                                {"01", "01", "01"},
                                {"10", "01", "10"}},
                    GeneralCase{"AllPairsOfThree",
                                3,
                                {"110", "101", "011"},
                                {"100", "010", "001"},
                                {"011", "101", "110"},
                                {"0111", "0111", "0111"},
                                {"0111", "1011", "1101"},
                                {"011", "011", "011"},
                                {"011", "101", "110"}},
                    GeneralCase{"TwoParticipants",
                                2,
                                {"11"},
                                {"10", "01"},
                                {"01", "10"},
                                {"01", "01"},
                                {"01", "10"},
                                {"01", "01"},
                                {"01", "10"}},
                    // A set together with a superset of it: the same tables as the set alone.
                    Set12OfThree("SupersetChangesNothing", {"110", "111"}),
                    // Participant 3 is in no set, so in every maximal forbidden set: blank rows.
                    Set12OfThree("ParticipantInNoSet", {"110"}),
                    // No set chosen: the full group is the only maximal forbidden set and the
                    // single all-white column is common to both.
                    GeneralCase{"EmptySelection",
                                3,
                                {},
                                {"111"},
                                {"0", "0", "0"},
                                {"0", "0", "0"},
                                {"0", "0", "0"},
                                {"", "", ""},
                                {"", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Four forbidden sets give S0 eight columns before removal. Three of them are common to S1,
// leaving five columns in each matrix.
TEST(GeneralSizesTest, Sets12And34OfFour) {
    const CMatrix F = MaximalForbiddenSets(FromRows({"1100", "0011"}), 4);
    // {1,3}, {2,3}, {1,4}, {2,4}: codes 5, 6, 9, 10.
    EXPECT_EQ(ToRows(F), (Rows{"1010", "0110", "1001", "0101"}));
    const CMatrix A = CumulativeArray(F);
    CMatrix S0 = GeneralBasisS0(A, 4);
    CMatrix S1 = GeneralBasisS1(A, 4);
    EXPECT_EQ(S0.GetCols(), 8);
    RemoveCommonCols(S1, S0);
    EXPECT_EQ(S0.GetCols(), 5);
    EXPECT_EQ(S1.GetCols(), 5);
}

// Black subpixels in the OR of the group's rows.
int BlackCount(const CMatrix& m, std::uint32_t group) {
    int black = 0;
    for (int c = 0; c < m.GetCols(); ++c) {
        bool any = false;
        for (int r = 0; r < m.GetRows(); ++r)
            any = any || (((group >> r) & 1u) != 0 && m.GetAt(r, c) == 1);
        black += any ? 1 : 0;
    }
    return black;
}

// For random selections: a group holding a chosen set sees exactly one more
// black subpixel in S1 than in S0; any other group the same columns.
TEST(GeneralPropertyTest, RandomSelectionsGiveExactContrastOne) {
    // The fixed seed keeps the 60 drawn selections the same on every run.
    SeededRandom random(5);
    for (int trial = 0; trial < 60; ++trial) {
        const int n = 2 + static_cast<int>(random.Below(5));
        const int sets = 1 + static_cast<int>(random.Below(4));
        CMatrix Q(sets, n);
        for (int r = 0; r < sets; ++r) {
            // The 1 + keeps every code nonzero, so no chosen set is empty. Bit j of code becomes
            // column j of row r.
            const std::uint32_t code = 1 + random.Below((1u << n) - 1);
            for (int j = 0; j < n; ++j)
                Q.SetAt(r, j, static_cast<int>((code >> j) & 1u));
        }
        const Result<BasisPair> pair = test::BuildBasisPair(kSchemeGeneral, n, 0, &Q);
        ASSERT_TRUE(pair);
        const auto qualified = [&Q](std::uint32_t group) { return IsQualifiedGroup(Q, group); };
        // The verifier judges the whole pair against the same predicate that the loop below uses.
        const PairVerdict check = VerifyBasisPair(*pair, qualified);
        EXPECT_TRUE(check.passed) << check.failure;
        for (std::uint32_t group = 0; group < (1u << n); ++group) {
            if (qualified(group)) {
                EXPECT_EQ(BlackCount(pair->S1, group) - BlackCount(pair->S0, group), 1)
                    << GroupText(group);
            }
        }
    }
}

} // namespace
} // namespace lumisplit
