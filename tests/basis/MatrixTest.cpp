/*
 * Tests CMatrix sizes and edits, and the test helpers for columns. Each edit case starts from rows
 * "123" and "456", and an index outside the accepted range leaves the matrix unchanged.
 * PermuteCols is checked for keeping columns whole. Over many seeded shuffles, it is also checked
 * for giving every order of three columns about equally often.
 */
#include "basis/Matrix.h"

#include "ColumnEdits.h"
#include "MatrixText.h"
#include "random/RandomSource.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace lumisplit {
namespace {

using test::DeleteCol;
using test::FromRows;
using test::InsertCol;
using test::PermuteCols;
using test::ToRows;

// Each count is clamped on its own: -2 rows with 3 columns still keeps the 3 columns.
TEST(MatrixTest, NegativeCountsAreTakenAsZero) {
    const CMatrix m(-2, 3);
    EXPECT_EQ(m.GetRows(), 0);
    EXPECT_EQ(m.GetCols(), 3);
    EXPECT_EQ(CMatrix(4, -1).GetCols(), 0);
}

struct EditCase {
    const char* name;
    std::function<void(CMatrix&)> edit;
    std::vector<std::string> expected;
};

// Test names, not bytes, in failure messages.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class MatrixEditTest : public testing::TestWithParam<EditCase> {};

TEST_P(MatrixEditTest, GivesTheExpectedRows) {
    CMatrix m = FromRows({"123", "456"});
    GetParam().edit(m);
    EXPECT_EQ(ToRows(m), GetParam().expected);
}

// Sized for the 2 x 3 matrix: a column of 2 entries and a row of 3.
const int kColumn[] = {7, 8};
const int kRow[] = {7, 8, 9};

// DeleteCol accepts 0 to 2, and InsertCol accepts 0 to 3, where 3 appends. InsertRow refuses index
// 3 when there are only two rows.
INSTANTIATE_TEST_SUITE_P(
    Edits, MatrixEditTest,
    testing::Values(
        EditCase{"DeleteColBelowRange", [](CMatrix& m) { DeleteCol(m, -1); }, {"123", "456"}},
        EditCase{"DeleteColAtCount", [](CMatrix& m) { DeleteCol(m, 3); }, {"123", "456"}},
        EditCase{"DeleteColMiddle", [](CMatrix& m) { DeleteCol(m, 1); }, {"13", "46"}},
        EditCase{
            "InsertColPastCount", [](CMatrix& m) { InsertCol(m, 4, kColumn); }, {"123", "456"}},
        EditCase{"InsertColAtCountAppends",
                 [](CMatrix& m) { InsertCol(m, 3, kColumn); },
                 {"1237", "4568"}},
        EditCase{"InsertColFirst", [](CMatrix& m) { InsertCol(m, 0, kColumn); }, {"7123", "8456"}},
        EditCase{"InsertRowBelowRange", [](CMatrix& m) { m.InsertRow(-1, kRow); }, {"123", "456"}},
        EditCase{"InsertRowPastCount", [](CMatrix& m) { m.InsertRow(3, kRow); }, {"123", "456"}},
        EditCase{
            "InsertRowMiddle", [](CMatrix& m) { m.InsertRow(1, kRow); }, {"123", "789", "456"}},
        EditCase{"KeepColsDropsUnflagged",
                 [](CMatrix& m) {
                     m.KeepCols({false, true, false});
                 },
                 {"2", "5"}},
        EditCase{"KeepColsNone",
                 [](CMatrix& m) {
                     // Dropping every column keeps both rows, each now empty.
                     m.KeepCols({false, false, false});
                 },
                 {"", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MatrixTest, InsertRowIntoAMatrixWithoutRows) {
    CMatrix m(0, 3);
    // A matrix with no rows still accepts a row as wide as its three columns.
    m.InsertRow(0, kRow);
    EXPECT_EQ(ToRows(m), std::vector<std::string>{"789"});
}

TEST(MatrixTest, KeepColsLeavesAMatrixThatStillEdits) {
    CMatrix m = FromRows({"1234", "5678"});
    // After dropping column 1, the rows are 134 and 578. Inserting at 1 then places 7 and 8
    // between the first two entries.
    m.KeepCols({true, false, true, true});
    InsertCol(m, 1, kColumn);
    EXPECT_EQ(ToRows(m), (std::vector<std::string>{"1734", "5878"}));
}

TEST(PermuteColsTest, LeavesMatricesOfAtMostOneColumnAsTheyAre) {
    for (const std::vector<std::string>& rows :
         {std::vector<std::string>{"", ""}, std::vector<std::string>{"1", "0", "1"}}) {
        CMatrix m = FromRows(rows);
        SeededRandom random(1);
        // With nothing to reorder, the rows come back unchanged.
        PermuteCols(m, random);
        EXPECT_EQ(ToRows(m), rows);
    }
}

TEST(PermuteColsTest, MovesWholeColumns) {
    // Row 1 repeats row 0 and row 2 holds 9 minus it, so a column torn apart would show up as a
    // mismatch. Sorting row 0 afterwards checks that no value was lost or repeated.
    CMatrix m = FromRows({"0123456789", "0123456789", "9876543210"});
    SeededRandom random(7);
    PermuteCols(m, random);
    std::vector<std::string> rows = ToRows(m);
    // With seed 7 the order differs from the start; an identity shuffle has a chance of 1 in 10!.
    EXPECT_NE(rows[0], "0123456789");
    EXPECT_EQ(rows[1], rows[0]);
    for (std::size_t c = 0; c < rows[0].size(); ++c)
        EXPECT_EQ(rows[2][c] - '0', 9 - (rows[0][c] - '0'));
    std::sort(rows[0].begin(), rows[0].end());
    EXPECT_EQ(rows[0], "0123456789");
}

TEST(PermuteColsTest, EveryOrderOfThreeColumnsIsEquallyLikely) {
    // A biased shuffle (such as linear probing from a random slot, or swapping
    // each column with any column) favours some orders by 30% or more, far
    // beyond the chi-square bound used here (p about 1e-6 for 5 degrees of
    // freedom).
    constexpr int kTrials = 60000;
    SeededRandom random(20261211);
    std::map<std::string, int> seen;
    for (int t = 0; t < kTrials; ++t) {
        CMatrix m = FromRows({"012"});
        PermuteCols(m, random);
        ++seen[ToRows(m)[0]];
    }
    ASSERT_EQ(seen.size(), 6u);
    // 60000 shuffles over six orders expect 10000 of each. The sum of squared deviations divided
    // by that expectation is the chi-square statistic.
    const double expected = kTrials / 6.0;
    double chiSquare = 0;
    for (const auto& [order, count] : seen)
        chiSquare += (count - expected) * (count - expected) / expected;
    EXPECT_LT(chiSquare, 35.9);
}

} // namespace
} // namespace lumisplit
