// Finding where one found share lies on another, in the core.

#include "align/Align.h"

#include "align/AlignFixtures.h"
#include "base/Limits.h"
#include "shares/ShareTestSupport.h"

#include <gtest/gtest.h>

namespace lumisplit::test {
namespace {

using align::Alignment;
using align::FindAlignment;
using align::Orientation;

// The near-full offsets are set against these sizes: dx -75 leaves 96 - 75 = 21 columns shared,
// and dy 58 leaves 80 - 58 = 22 rows.
constexpr int kWidth = 96;
constexpr int kHeight = 80;

// Only the given orientations are searched; by default the found share is taken as it lies,
// unturned.
Result<Alignment> Align(const CBmpImage& a, const CBmpImage& b,
                        std::vector<Orientation> orientations = {Orientation::kAsIs}) {
    return FindAlignment(a, b, "a.bmp", "b.bmp", {orientations});
}

struct OffsetCase {
    const char* name;
    int method; // 0 keeps the secret's size, 2 expands each pixel into 2 x 2
    int dx, dy; // in the first share's pixels
};

// Offsets of every sign, odd ones, and near the full size, where the shares
// overlap by about 20 points each way only.
const OffsetCase kOffsets[] = {
    {"kept_none", 0, 0, 0},
    {"kept_odd", 0, 13, -7},
    {"kept_negative", 0, -31, -22},
    {"kept_near_full_left_down", 0, -75, 58},
    {"kept_near_full_right_up", 0, 77, -61},
    {"expanded_none", 2, 0, 0},
    {"expanded_odd", 2, 1, 3},
    {"expanded_negative", 2, -101, -47},
    {"expanded_near_full", 2, 170, -138},
};

class Offsets : public testing::TestWithParam<OffsetCase> {};

TEST_P(Offsets, TheShiftedShareIsFoundWhereItLies) {
    const OffsetCase& c = GetParam();
    // Method 2 makes 192 x 160 shares, so expanded_near_full's 170 and -138 still leave 22 columns
    // and 22 rows overlapping.
    const ShareSet shares = SplitForAlign(c.method, 2, AlignSecret(kWidth, kHeight), 7);
    // Module 1 only shifts shares[1]; noise, not white, fills where it does not reach, as around a
    // share found on a scan.
    const CBmpImage found = Picture(Found(shares[1], c.dx, c.dy, 1, 99));
    const Result<Alignment> at = Align(shares[0], found);
    ASSERT_TRUE(at) << at.fault().Text();
    EXPECT_TRUE(at->found) << "margin " << at->margin;
    EXPECT_EQ(at->dx, c.dx);
    EXPECT_EQ(at->dy, c.dy);
    // The place must match, and the stack there must be uneven beyond kSpreadShows.
    EXPECT_GT(at->agreement, 0.9);
    EXPECT_GT(at->spread, align::kSpreadShows);
    // A share that was not enlarged has module 1.
    EXPECT_EQ(at->moduleA, 1);
}

// Each case's name becomes its test's name.
INSTANTIATE_TEST_SUITE_P(Table, Offsets, testing::ValuesIn(kOffsets),
                         [](const auto& info) { return std::string(info.param.name); });

struct ModuleCase {
    int module;
    int dx, dy; // in pixels: not whole modules
};

class EnlargedShares : public testing::TestWithParam<ModuleCase> {};

// Shares enlarged k x k pixels a point are compared point by point and laid
// to the pixel.
TEST_P(EnlargedShares, TheirModuleAndPlaceAreFound) {
    const ModuleCase& c = GetParam();
    // Both shares are enlarged by the same module, and the second is also shifted by pixels that
    // need not be whole modules: 31 at module 5 is six modules and one pixel.
    const ShareSet shares = SplitForAlign(0, 2, AlignSecret(kWidth, kHeight), 11);
    const CBmpImage first = Picture(Enlarged(shares[0], c.module));
    const CBmpImage second = Picture(Found(shares[1], c.dx, c.dy, c.module, 5));
    const Result<Alignment> at = Align(first, second);
    ASSERT_TRUE(at) << at.fault().Text();
    EXPECT_TRUE(at->found) << "margin " << at->margin;
    // The module is found for each share on its own.
    EXPECT_EQ(at->moduleA, c.module);
    EXPECT_EQ(at->moduleB, c.module);
    EXPECT_EQ(at->dx, c.dx);
    EXPECT_EQ(at->dy, c.dy);
}

// At module 5 the shares are 480 x 400, so even -212 and 163 leave 268 columns and 237 rows
// overlapping.
INSTANTIATE_TEST_SUITE_P(Table, EnlargedShares,
                         testing::Values(ModuleCase{3, 0, 0}, ModuleCase{3, -100, 47},
                                         ModuleCase{5, 31, -2}, ModuleCase{5, -212, 163}));

struct TurnCase {
    const char* name;
    Orientation lies; // how the found share was turned
    Orientation back; // what lays it on the first again
};

class Turned : public testing::TestWithParam<TurnCase> {};

TEST_P(Turned, AreFoundOnlyWhenSearchedFor) {
    const TurnCase& c = GetParam();
    const ShareSet shares = SplitForAlign(0, 2, AlignSecret(kWidth, kHeight), 3);
    // Oriented turns the share's grid, and its Picture is a share lying turned.
    const CBmpImage found = Picture(align::Oriented(align::GridOf(shares[1]), c.lies));
    // All eight orientations are offered, so the search itself must pick the one the table gives
    // as undoing the turn.
    const std::vector<Orientation> all = {Orientation::kAsIs,        Orientation::kTurn90,
                                          Orientation::kTurn180,     Orientation::kTurn270,
                                          Orientation::kFlip,        Orientation::kFlipTurn90,
                                          Orientation::kFlipTurn180, Orientation::kFlipTurn270};
    const Result<Alignment> searched = Align(shares[0], found, all);
    ASSERT_TRUE(searched) << searched.fault().Text();
    EXPECT_TRUE(searched->found) << "margin " << searched->margin;
    EXPECT_EQ(searched->orientation, c.back);
    // The turned share covers the first exactly once laid back, so its place is the origin.
    EXPECT_EQ(searched->dx, 0);
    EXPECT_EQ(searched->dy, 0);

    // Searched only as it lies, the turned share must not be found.
    const Result<Alignment> asIs = Align(shares[0], found);
    ASSERT_TRUE(asIs) << asIs.fault().Text();
    EXPECT_FALSE(asIs->found) << "margin " << asIs->margin;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Turned,
    testing::Values(TurnCase{"quarter", Orientation::kTurn90, Orientation::kTurn270},
                    TurnCase{"half", Orientation::kTurn180, Orientation::kTurn180},
                    TurnCase{"mirrored", Orientation::kFlip, Orientation::kFlip},
                    TurnCase{"mirrored_quarter", Orientation::kFlipTurn90,
                             Orientation::kFlipTurn90}),
    [](const auto& info) { return std::string(info.param.name); });

// Pairs that show nothing at any place. Unrelated ones: the best stands
// above the rest no more than chance lets it, well under kMarginFound, whose
// headroom this bound shows. A forbidden group of an expansion method is
// related block by block, and found to match, but its stack there is as even
// as chance makes it, well under kSpreadShows.
constexpr double kChanceMargin = 2.5;
constexpr double kChanceSpread = 1.5;

struct NothingCase {
    const char* name;
    CBmpImage a, b;
    // Says which bound the test checks: margin for pairs without a matching place, spread for
    // pairs that match block by block.
    enum class Why { kNoMatch, kEvenStack } why = Why::kNoMatch;
};

std::vector<NothingCase> NothingCases() {
    const CBmpImage secret = AlignSecret(kWidth, kHeight);
    std::vector<NothingCase> cases;
    // Two noise pictures the size of the shares, then two of different sizes larger than them.
    cases.push_back(
        {"noise", Picture(Noise(kWidth, kHeight, 1)), Picture(Noise(kWidth, kHeight, 2))});
    cases.push_back({"large_noise", Picture(Noise(400, 300, 3)), Picture(Noise(333, 350, 4))});
    ShareSet one = SplitForAlign(0, 2, secret, 1);
    ShareSet other = SplitForAlign(0, 2, secret, 2);
    // Shares from two splits of one secret with different seeds belong to no common set.
    cases.push_back({"two_sets", std::move(one[0]), std::move(other[1])});
    for (const int method : {0, 2}) {
        // Shares 0 and 1 of a (3,3) set without the third form the forbidden group; only the
        // expanded one is judged by spread.
        ShareSet three = SplitForAlign(method, 3, secret, 4);
        cases.push_back({method == 0 ? "forbidden_kept" : "forbidden_expanded", std::move(three[0]),
                         std::move(three[1]),
                         method == 0 ? NothingCase::Why::kNoMatch : NothingCase::Why::kEvenStack});
    }
    // Expanded shares of two different sets are unrelated, so the default Why judges them by
    // margin.
    ShareSet expanded = SplitForAlign(2, 2, secret, 5);
    ShareSet expandedOther = SplitForAlign(2, 2, secret, 6);
    cases.push_back({"two_expanded_sets", std::move(expanded[0]), std::move(expandedOther[1])});
    return cases;
}

TEST(NothingShows, UnrelatedPairsAndForbiddenGroupsAreNotFound) {
    for (const NothingCase& c : NothingCases()) {
        const Result<Alignment> at = Align(c.a, c.b);
        ASSERT_TRUE(at) << c.name << ": " << at.fault().Text();
        // Every case must go unfound, and then stay under the bound its Why selects.
        EXPECT_FALSE(at->found) << c.name;
        if (c.why == NothingCase::Why::kNoMatch)
            EXPECT_LT(at->margin, kChanceMargin) << c.name;
        else
            EXPECT_LT(at->spread, kChanceSpread) << c.name;
    }
}

TEST(NothingShows, AQualifiedPairStandsFarAboveTheThreshold) {
    const ShareSet shares = SplitForAlign(0, 2, AlignSecret(kWidth, kHeight), 8);
    const Result<Alignment> at = Align(shares[0], shares[1]);
    ASSERT_TRUE(at);
    // A real (2,2) pair must clear kMarginFound four times over and kSpreadShows twice, so both
    // thresholds sit well below true matches.
    EXPECT_GT(at->margin, 4 * align::kMarginFound);
    EXPECT_GT(at->spread, 2 * align::kSpreadShows);
}

struct RefusalCase {
    const char* name;
    CBmpImage a, b;
    Failure failure;
};

TEST(AlignRefusals, AreNamedBeforeAnyWork) {
    const ShareSet shares = SplitForAlign(0, 2, AlignSecret(kWidth, kHeight), 9);
    std::vector<RefusalCase> cases;
    // A share only 10 pixels wide is too small for the overlap the search needs.
    cases.push_back({"smaller_than_the_overlap", Picture(Noise(10, 40, 1)),
                     Picture(Noise(kWidth, kHeight, 2)), Failure::kAlignShareTooSmall});
    // Plain noise against a share enlarged by 3 has modules 1 and 3.
    cases.push_back({"plain_and_enlarged", Picture(Noise(kWidth, kHeight, 2)),
                     Picture(Found(shares[1], 0, 0, 3, 1)), Failure::kAlignModulesDiffer});
    cases.push_back({"modules_differ", Picture(Enlarged(shares[0], 3)),
                     Picture(Enlarged(shares[1], 5)), Failure::kAlignModulesDiffer});
    // A 4 x 4 picture is smaller than one 5-pixel module of the other share.
    cases.push_back({"smaller_than_a_module", Picture(Enlarged(shares[0], 5)),
                     Picture(Noise(4, 4, 1)), Failure::kAlignShareTooSmall});
    for (const RefusalCase& c : cases) {
        const Result<Alignment> at = Align(c.a, c.b);
        // Each case must fail for its named reason, not merely fail.
        ASSERT_FALSE(at) << c.name;
        EXPECT_EQ(at.failure(), c.failure) << c.name;
    }
}

TEST(AlignBudget, LargeSharesFitAndAbsurdOnesAreRefusedUnallocated) {
    // AlignBytes estimates from the numbers alone, so large shares can be measured against the
    // budget before anything is allocated.
    EXPECT_LE(align::AlignBytes(8192, 8192, 8192, 8192, 8), kAlignBudgetBytes);
    EXPECT_GT(align::AlignBytes(60000, 60000, 60000, 60000, 1), kAlignBudgetBytes);
    // Even 2^31 in one argument must come out above the budget rather than wrap round to a small
    // value.
    EXPECT_GT(align::AlignBytes(std::uint64_t{1} << 31, 1, 1, 1, 1), kAlignBudgetBytes);
}

TEST(AlignStop, AskedToStopItAnswersStopped) {
    const ShareSet shares = SplitForAlign(0, 2, AlignSecret(kWidth, kHeight), 9);
    // stop is set before the call, so the search must answer kStopped instead of a place.
    std::atomic<bool> stop{true};
    const Result<Alignment> at =
        FindAlignment(shares[0], shares[1], "a", "b", {}, Progress({}, stop));
    EXPECT_EQ(at.failure(), Failure::kStopped);
}

// The stack at the place found is the first share's frame with the second
// laid on it: over the secret's black every pixel is black.
TEST(StackAligned, ShowsTheSecretInTheFirstSharesFrame) {
    const CBmpImage secret = AlignSecret(kWidth, kHeight);
    const ShareSet shares = SplitForAlign(0, 2, secret, 12);
    // This found share's pixel (x, y) is shares[1]'s point (x - 9, y + 14), with noise where that
    // point does not exist.
    const CBmpImage found = Picture(Found(shares[1], -9, 14, 1, 3));
    const Result<Alignment> at = Align(shares[0], found);
    // Stacking needs both a result and a found place.
    ASSERT_TRUE(at && at->found);
    const Result<CBmpImage> stack = align::StackAligned(shares[0], found, *at);
    ASSERT_TRUE(stack);
    // The stack keeps the first share's size, not the union of both.
    ASSERT_EQ(stack->Width(), kWidth);
    ASSERT_EQ(stack->Height(), kHeight);
    const align::BitGrid stacked = align::GridOf(*stack);
    const align::BitGrid hidden = align::GridOf(secret);
    const align::BitGrid first = align::GridOf(shares[0]);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The found share's pixels reach the first's from row 14 and up
            // to 9 columns before its right edge.
            const bool covered = y >= 14 && x < kWidth - 9;
            // Covered secret black must be black and uncovered pixels must equal the first share;
            // covered white pixels are not checked.
            if (hidden.Black(x, y) && covered) {
                ASSERT_TRUE(stacked.Black(x, y)) << x << ", " << y;
            } else if (!covered) {
                ASSERT_EQ(stacked.Black(x, y), first.Black(x, y)) << x << ", " << y;
            }
        }
}

} // namespace
} // namespace lumisplit::test
