// Two secrets in one pair of shares, measured on real splits: each stack shows
// its own secret and nothing of the other in its darkness, each share alone is
// noise, and the trace that pairs of pixels linked by the transform carry is
// the one the README states, no larger. Fixed seeds keep every count fixed.

#include "shares/SecondSecret.h"

#include "ShareTestSupport.h"
#include "imaging/LayerTransform.h"
#include "random/RandomSource.h"
#include "shares/Stack.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace lumisplit::test {
namespace {

bool BlackAtTop(const CBmpImage& image, PixelAt p) {
    return image.GetPixelBW(static_cast<int>(image.Height() - 1 - p.y), static_cast<int>(p.x)) ==
           'b';
}

CBmpImage Stacked(const CBmpImage& under, const CBmpImage& over) {
    Result<CBmpImage> stack = StackLayers({&under, &over}, {"A", "B"});
    EXPECT_TRUE(stack);
    return std::move(*stack);
}

struct RevealCase {
    const char* name;
    const char* token;
    int width, height; // odd sides: a flip's axis and a turn's centre are fixed points
};

const RevealCase kReveals[] = {
    {"flipH", "flip-h", 401, 301},       {"flipV", "flip-v", 401, 301},
    {"turn90", "turn-90", 351, 351},     {"turn180", "turn-180", 401, 301},
    {"turn270", "turn-270", 351, 351},   {"shift", "shift:3,-2", 401, 301},
    {"shiftRow", "shift:1,0", 401, 301}, {"shiftFar", "shift:-300,0", 401, 301},
};

// Black fractions of a stack over one secret's black and white pixels,
// where `covered` says the stack holds both shares.
struct Darkness {
    double count[2] = {0, 0}, black[2] = {0, 0};
    void Add(bool secretBlack, bool stackBlack) {
        count[secretBlack] += 1;
        black[secretBlack] += stackBlack ? 1 : 0;
    }
    double Contrast() const { return black[1] / count[1] - black[0] / count[0]; }
    // The standard error of Contrast() over independent pixels.
    double Error() const {
        double variance = 0;
        for (int c = 0; c < 2; ++c) {
            const double f = black[c] / count[c];
            variance += f * (1 - f) / count[c];
        }
        return std::sqrt(variance);
    }
};

class SecondSecretTest : public ::testing::TestWithParam<RevealCase> {
protected:
    void SetUp() override {
        const RevealCase& c = GetParam();
        reveal = *TransformFromToken(c.token);
        size = {c.width, c.height};
        SeededRandom random(91);
        Result<ShareSet> made =
            MakeSecondSecretShares({.first = first, .second = second, .reveal = reveal}, random);
        ASSERT_TRUE(made);
        shares = std::move(*made);
        straight = Stacked(shares[0], shares[1]);
        Result<CBmpImage> moved = Transformed(shares[1], reveal);
        ASSERT_TRUE(moved);
        turned = Stacked(shares[0], *moved);
    }
    // Where pixel p of share B lies in the transformed stack, when it lies in it
    // and is not where it was.
    std::optional<PixelAt> Linked(PixelAt p) const {
        const std::optional<PixelAt> q = TransformedPixel(reveal, size, p);
        return q == p ? std::nullopt : q;
    }
    template <class F> void EveryPixel(F f) const {
        for (std::int64_t y = 0; y < size.height; ++y)
            for (std::int64_t x = 0; x < size.width; ++x)
                f(PixelAt{x, y});
    }

    LayerTransform reveal;
    LayerSize size;
    const CBmpImage first = RandomPicture(GetParam().width, GetParam().height, 1, 5);
    const CBmpImage second = RandomPicture(GetParam().width, GetParam().height, 8, 6);
    ShareSet shares;
    CBmpImage straight, turned;
};

// Contrast 1/4 each, within the sampling error of some 120 000 pixels (0.01);
// a flip's axis, which serves neither, takes a little off.
TEST_P(SecondSecretTest, EachStackShowsItsSecretAtAQuarter) {
    Darkness firstShown, secondShown;
    std::vector<bool> covered(static_cast<std::size_t>(size.width * size.height));
    EveryPixel([&](PixelAt p) {
        firstShown.Add(BlackAtTop(first, p), BlackAtTop(straight, p));
        if (const std::optional<PixelAt> q = TransformedPixel(reveal, size, p))
            covered[static_cast<std::size_t>(q->y * size.width + q->x)] = true;
    });
    EveryPixel([&](PixelAt q) { // the uncovered band of a shift shows share A alone
        if (covered[static_cast<std::size_t>(q.y * size.width + q.x)])
            secondShown.Add(BlackAtTop(second, q), BlackAtTop(turned, q));
    });
    EXPECT_GE(firstShown.Contrast(), 0.25 - 0.01) << "error " << firstShown.Error();
    EXPECT_GE(secondShown.Contrast(), 0.25 - 0.01) << "error " << secondShown.Error();
    EXPECT_LT(firstShown.Error(), 0.005);
}

// First order: a stack's darkness over the other secret's black and white is
// one distribution; so are each share's pixels and their linked pairs over
// either secret.
TEST_P(SecondSecretTest, NoStackDarkensWithTheOtherSecretNoShareWithEither) {
    std::vector<std::array<std::uint64_t, 2>> straightBySecond(2), turnedByFirst(2);
    std::vector<std::array<std::uint64_t, 2>> aByFirst(2), aBySecond(2), bByFirst(4), bBySecond(4);
    EveryPixel([&](PixelAt p) {
        ++straightBySecond[BlackAtTop(straight, p)][BlackAtTop(second, p)];
        ++turnedByFirst[BlackAtTop(turned, p)][BlackAtTop(first, p)];
        ++aByFirst[BlackAtTop(shares[0], p)][BlackAtTop(first, p)];
        ++aBySecond[BlackAtTop(shares[0], p)][BlackAtTop(second, p)];
        const std::optional<PixelAt> q = Linked(p);
        if (!q)
            return;
        // B's pixel and the one it lands on, over each secret where it lands and where it was.
        const std::size_t look =
            2 * BlackAtTop(shares[1], p) + static_cast<std::size_t>(BlackAtTop(shares[1], *q));
        ++bByFirst[look][BlackAtTop(first, p)];
        ++bBySecond[look][BlackAtTop(second, *q)];
    });
    EXPECT_GT(SameDistributionPValue(straightBySecond), 1e-6);
    EXPECT_GT(SameDistributionPValue(turnedByFirst), 1e-6);
    EXPECT_GT(SameDistributionPValue(aByFirst), 1e-6);
    EXPECT_GT(SameDistributionPValue(aBySecond), 1e-6);
    EXPECT_GT(SameDistributionPValue(bByFirst), 1e-6);
    EXPECT_GT(SameDistributionPValue(bBySecond), 1e-6);
}

// Second order, the trace the README states: in the straight stack, a pixel p
// and the pixel share B moves it to, Tp, are both white for about 1/32 of the
// pairs over the second secret's black at Tp and 3/32 over its white (two
// secrets of random pixels), where p lies inside its orbit (T^-1 p and T^2 p
// in the picture); the transformed stack likewise for the first secret. At a
// shift's edges the figures differ, but a pair is never both white more often
// over the other secret's black, nor 1/8 more often over its white.
TEST_P(SecondSecretTest, LinkedPairsCarryOnlyTheStatedTrace) {
    Darkness inside[2], all[2]; // straight, transformed; "black" here: both white
    EveryPixel([&](PixelAt p) {
        const std::optional<PixelAt> q = Linked(p);
        if (!q)
            return;
        const bool straightWhite = !BlackAtTop(straight, p) && !BlackAtTop(straight, *q);
        const bool turnedWhite = !BlackAtTop(turned, *q) && !BlackAtTop(turned, p);
        all[0].Add(BlackAtTop(second, *q), straightWhite);
        all[1].Add(BlackAtTop(first, p), turnedWhite);
        const PixelAt back{p.x - reveal.dx, p.y - reveal.dy};
        const bool backInside =
            back.x >= 0 && back.y >= 0 && back.x < size.width && back.y < size.height;
        // Every pixel of a cycle is inside it; a chain's inside has both neighbours.
        const bool interior = reveal.kind != TransformKind::kShift ||
                              (backInside && TransformedPixel(reveal, size, *q));
        if (!interior)
            return;
        inside[0].Add(BlackAtTop(second, *q), straightWhite);
        inside[1].Add(BlackAtTop(first, p), turnedWhite);
    });
    for (int stack = 0; stack < 2; ++stack) {
        const Darkness& pairs = all[stack];
        const double overBlack = pairs.black[1] / pairs.count[1];
        const double overWhite = pairs.black[0] / pairs.count[0];
        EXPECT_LE(overBlack, overWhite + 0.01) << "stack " << stack;
        EXPECT_LE(overWhite - overBlack, 1.0 / 8 + 0.01) << "stack " << stack;
        if (inside[stack].count[0] + inside[stack].count[1] == 0)
            continue; // a shift's chains of two pixels have no inside
        EXPECT_NEAR(inside[stack].black[1] / inside[stack].count[1], 1.0 / 32, 0.006)
            << "stack " << stack;
        EXPECT_NEAR(inside[stack].black[0] / inside[stack].count[0], 3.0 / 32, 0.008)
            << "stack " << stack;
    }
}

INSTANTIATE_TEST_SUITE_P(Reveals, SecondSecretTest, ::testing::ValuesIn(kReveals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SecondSecretSharesTest, TheSameSeedGivesTheSameSharesOnAnyNumberOfThreads) {
    const CBmpImage first = RandomPicture(70, 200, 1, 1), second = RandomPicture(70, 200, 1, 2);
    const LayerTransform flip{TransformKind::kFlipV};
    SeededRandom one(3), again(3), other(4);
    const auto a = MakeSecondSecretShares(
        {.first = first, .second = second, .reveal = flip, .threads = 1}, one);
    const auto b = MakeSecondSecretShares(
        {.first = first, .second = second, .reveal = flip, .threads = 3}, again);
    const auto c =
        MakeSecondSecretShares({.first = first, .second = second, .reveal = flip}, other);
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(SameShares(*a, *b));
    EXPECT_FALSE(SameShares(*a, *c));
}

struct RefusalCase {
    const char* name;
    int secondWidth, secondHeight;
    LayerTransform reveal;
    Failure failure;
};

const RefusalCase kRefusals[] = {
    {"otherSize", 9, 6, {TransformKind::kFlipH}, Failure::kSplitSecondSize},
    {"turn90NotSquare", 9, 7, {TransformKind::kTurn90}, Failure::kSplitSecondNotSquare},
    {"turn270NotSquare", 9, 7, {TransformKind::kTurn270}, Failure::kSplitSecondNotSquare},
    {"shiftOffRight", 9, 7, {TransformKind::kShift, 9, 0}, Failure::kSplitSecondNoOverlap},
    {"shiftOffTop", 9, 7, {TransformKind::kShift, 0, -7}, Failure::kSplitSecondNoOverlap},
    {"unmoved", 9, 7, {TransformKind::kShift, 0, 0}, Failure::kSplitSecondUnmoved},
    {"none", 9, 7, {}, Failure::kSplitSecondUnmoved},
    {"turn180NotSquareTaken", 9, 7, {TransformKind::kTurn180}, Failure::kNone},
    {"shiftToTheEdgeTaken", 9, 7, {TransformKind::kShift, -8, 6}, Failure::kNone},
};

class SecondSecretRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SecondSecretRefusalTest, RefusedBeforeAnyShareIsMade) {
    const RefusalCase& c = GetParam();
    const CBmpImage first = RandomPicture(9, 7, 1, 1);
    const CBmpImage second = RandomPicture(c.secondWidth, c.secondHeight, 1, 2);
    SeededRandom random(1);
    const auto made = MakeSecondSecretShares({.first = first,
                                              .second = second,
                                              .reveal = c.reveal,
                                              .firstName = "a.bmp",
                                              .secondName = "b.bmp"},
                                             random);
    EXPECT_EQ(made.failure(), c.failure);
    if (c.failure == Failure::kSplitSecondSize) { // the files named
        EXPECT_EQ(made.fault().particulars.front(), "b.bmp");
    }
    if (c.failure == Failure::kSplitSecondNotSquare) {
        EXPECT_EQ(made.fault().particulars.front(), "a.bmp");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondSecretRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lumisplit::test
