// A share of an earlier set kept as one participant's share of a new split:
// with that key fixed, the new set must still show nothing to a forbidden
// group and the scheme's contrast to a qualified one, while two sets made
// with one key do show, laid on each other without it, where their secrets
// differ: the cost the program warns of. And the keys a split cannot take.

#include "ShareTestSupport.h"
#include "basis/AccessStructure.h"
#include "basis/BasisPair.h"
#include "basis/PatternCounts.h"
#include "shares/ShareGeometry.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <tuple>

namespace lumisplit::test {
namespace {

// One scheme and the participant whose share is reused; members in sets count from 1, and k is 0
// for the general cases.
struct KeyCase {
    const char* name;
    Scheme scheme;
    int n, k;
    std::vector<std::vector<int>> sets; // general only: the minimal qualified sets
    int participant;                    // the key's, from 0
};

// Keys at each participant of (2,2), at the last of (2,3) and the first of (3,3); in the general
// structure with minimal sets {1,2} and {2,3}, participant 2 is in both sets and participant 3 in
// one.
const KeyCase kKeyCases[] = {
    {"s22_key1", kScheme22, 2, 2, {}, 0},
    {"s22_key2", kScheme22, 2, 2, {}, 1},
    {"s2n3_key3", kScheme2N, 3, 2, {}, 2},
    {"nn3_key1", kSchemeNN, 3, 3, {}, 0},
    {"general_key2", kSchemeGeneral, 3, 0, {{1, 2}, {2, 3}}, 1},
    {"general_key3", kSchemeGeneral, 3, 0, {{1, 2}, {2, 3}}, 2},
};

// The methods tested with a key; kExtendedPreserveSize is refused a key below.
constexpr Method kKeyedMethods[] = {kRandomBasisColumn, kPixelSampling, kSquareSubpixelExpansion,
                                    kSmallestSquareWithFiller, kSmallestSquareWithoutFiller};

// For the general scheme each minimal set becomes a row with ones in its members' columns:
// {{1,2},{2,3}} with n = 3 gives rows 1 1 0 and 0 1 1.
SchemeRequest RequestOf(const KeyCase& c) {
    SchemeRequest request;
    request.scheme = c.scheme;
    request.n = c.n;
    request.k = c.k;
    if (c.scheme == kSchemeGeneral) {
        request.qualifiedSets = CMatrix(static_cast<int>(c.sets.size()), c.n);
        for (std::size_t r = 0; r < c.sets.size(); ++r)
            for (int member : c.sets[r])
                request.qualifiedSets.SetAt(static_cast<int>(r), member - 1, 1);
    }
    return request;
}

constexpr int kBlocksWide = 160, kBlocksHigh = 128;

// One scheme, one method: its pair, its structure and the shape of its blocks.
struct Scene {
    Method method;
    const KeyCase& scheme;
    Pair pair;
    AccessStructure structure;
    int m, sampling, side;

    // Members are initialized in declaration order, which this list relies on: m comes from the
    // pair's column count, sampling from m (pixel sampling only, else 1), and side is the share
    // width of a sampling × sampling secret, the side of one block.
    Scene(Method chosen, const KeyCase& c)
        : method(chosen), scheme(c), pair(*BuildBasisPair(RequestOf(c))),
          structure(AcceptedStructure(RequestOf(c))), m(pair.S0.GetCols()),
          sampling(method == kPixelSampling ? static_cast<int>(SquareFillSide(m)) : 1),
          side(static_cast<int>(ShareDimensions(method, static_cast<std::uint64_t>(m), c.n,
                                                static_cast<std::uint64_t>(sampling),
                                                static_cast<std::uint64_t>(sampling))
                                    .width)) {}

    // A random secret of kBlocksWide × kBlocksHigh blocks, each sampling pixels square, so every
    // block maps to one side × side block of a share.
    CBmpImage Secret(std::uint64_t seed) const {
        return RandomPicture(kBlocksWide * sampling, kBlocksHigh * sampling, 1, seed);
    }
    Result<ShareSet> Split(const CBmpImage& secret, std::uint64_t seed,
                           const CBmpImage* key = nullptr) const {
        // Without a key, given is made from the secret but not passed on.
        const ShareKey given{*(key ? key : &secret), "key.bmp", scheme.participant};
        SeededRandom random(seed);
        return MakeShares(
            {.method = method, .secret = secret, .basis = pair, .key = key ? &given : nullptr},
            random);
    }
    // Share P of a set of its own, from another secret.
    CBmpImage Key() const {
        // The key is a real share: the participant's share of a keyless split of another secret
        // (seed 500) drawn with seed 501.
        Result<ShareSet> earlier = Split(Secret(500), 501);
        return std::move((*earlier)[static_cast<std::size_t>(scheme.participant)]);
    }
    bool Qualified(unsigned group) const { return structure.qualified[group]; }
    // (h - l) / m of the group's stack.
    double Contrast(unsigned group) const {
        // h and l count, over black and white columns, those where any group member's bit is 1,
        // the black subpixels of the group's stack; with black counts {1:2, 2:2}, white {0:2, 3:2}
        // and m = 4, group 3 gives (4 − 2) / 4 = 0.5.
        const PatternCounts counts = CountPatterns(pair);
        double h = 0, l = 0;
        for (const PatternCount& c : counts.black)
            h += (c.pattern & group) != 0 ? static_cast<double>(c.count) : 0;
        for (const PatternCount& c : counts.white)
            l += (c.pattern & group) != 0 ? static_cast<double>(c.count) : 0;
        return (h - l) / m;
    }
    // Subpixels of a block that show columns (the filler's show random bits).
    int Shown() const { return method == kSmallestSquareWithFiller ? m : side * side; }
};

class KeyReuseTest : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    Scene Chosen() const {
        return Scene(kKeyedMethods[std::get<0>(GetParam())], kKeyCases[std::get<1>(GetParam())]);
    }
};

// Splits a new secret with the key fixed, checks the kept share equals the key pixel for pixel,
// then requires forbidden groups to see nothing and each qualified stack's gap to match contrast
// times shown subpixels.
TEST_P(KeyReuseTest, WithTheKeyTheSetShowsWhatTheSchemeShows) {
    const Scene scene = Chosen();
    const CBmpImage key = scene.Key();
    const CBmpImage secret = scene.Secret(600);
    const Result<ShareSet> shares = scene.Split(secret, 601, &key);
    ASSERT_TRUE(shares) << static_cast<int>(shares.failure());
    const CBmpImage& kept = (*shares)[static_cast<std::size_t>(scene.scheme.participant)];
    ASSERT_EQ(kept.Width(), key.Width());
    ASSERT_EQ(kept.Height(), key.Height());
    for (int y = 0; y < key.Height(); ++y)
        for (int x = 0; x < key.Width(); ++x)
            ASSERT_EQ(ShareBlack(kept, y, x), ShareBlack(key, y, x))
                << "(" << x << ", " << y << ")";

    const SplitLooks looks =
        LooksOf(*shares, secret, {kBlocksWide, kBlocksHigh, scene.sampling, scene.side},
                [&](unsigned group) { return scene.Qualified(group); });
    ExpectNothingSeen(looks);
    ASSERT_FALSE(looks.stacks.empty());
    for (const auto& [group, stack] : looks.stacks) {
        const StackGap gap = GapOf(stack);
        const double expected = scene.Contrast(group) * scene.Shown();
        // Within five standard errors; the 1e-9 lets an expected gap of exactly 0 with no spread
        // pass.
        EXPECT_NEAR(gap.gap, expected, 5 * gap.error + 1e-9)
            << "qualified group " << group << ": white " << gap.white << ", black " << gap.black;
    }
}

// Two secrets split with one key; stacking every other share of both sets must be darker where the
// secrets differ than where they agree, by more than five errors.
TEST_P(KeyReuseTest, TwoSetsOfOneKeyShowWithoutItWhereTheirSecretsDiffer) {
    const Scene scene = Chosen();
    const CBmpImage key = scene.Key();
    const CBmpImage first = scene.Secret(700), second = scene.Secret(710);
    const Result<ShareSet> a = scene.Split(first, 701, &key);
    const Result<ShareSet> b = scene.Split(second, 711, &key);
    ASSERT_TRUE(a && b);
    // Every share of both sets but the key, laid on each other.
    std::array<std::array<double, 3>, 2> stack{}; // over equal (0) and differing (1) pixels
    const int side = scene.side;
    for (int by = 0; by < kBlocksHigh; ++by)
        for (int bx = 0; bx < kBlocksWide; ++bx) {
            // A block stands for the secret pixel at its top-left, sampling pixels apart.
            const int y = by * scene.sampling, x = bx * scene.sampling;
            const std::size_t differ = first.GetPixelBW(y, x) != second.GetPixelBW(y, x) ? 1 : 0;
            int black = 0;
            // q walks the block row by row: subpixel row q / side, column q % side.
            for (int q = 0; q < side * side; ++q) {
                bool any = false;
                for (const ShareSet* set : {&*a, &*b})
                    for (int p = 0; p < scene.scheme.n; ++p)
                        any = any || (p != scene.scheme.participant &&
                                      ShareBlack((*set)[static_cast<std::size_t>(p)],
                                                 by * side + q / side, bx * side + q % side));
                black += any ? 1 : 0;
            }
            stack[differ][0] += 1;
            stack[differ][1] += black;
            stack[differ][2] += double{1} * black * black;
        }
    const StackGap gap = GapOf(stack);
    EXPECT_GT(gap.gap, 5 * gap.error)
        << "equal pixels " << gap.white << ", differing pixels " << gap.black;
}

INSTANTIATE_TEST_SUITE_P(
    MethodsAndSchemes, KeyReuseTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kKeyedMethods))),
                       ::testing::Range(0, static_cast<int>(std::size(kKeyCases)))),
    [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
        // Names pair the method's number with the case name.
        return "method" + std::to_string(kKeyedMethods[std::get<0>(info.param)]) + "_" +
               kKeyCases[std::get<1>(info.param)].name;
    });

// Keys a split refuses, each with its fault and no shares.
struct KeyRefusal {
    const char* what;
    Method method;
    Pair pair;
    int participant;
    int keyWidth, keyHeight;
    std::function<bool(int row, int column)> black;
    Failure code;
};

// Alternates on every pixel, so no block is all black and the two rows of any two-row block
// differ.
bool Chequer(int row, int column) {
    return (row + column) % 2 == 0;
}

// With a 4 × 4 secret, (2,2) square expansion needs an 8 × 8 key; in the last case participant 0's
// row is 1 1 in both matrices, so its share is never white and the chequer's white pixels cannot
// be taken.
TEST(KeyRefusalTest, KeysTheSchemeCannotTakeAreRefused) {
    // The secret is 4 x 4; (2,2) square shares are 8 x 8, with every block's
    // two rows alike.
    const KeyRefusal cases[] = {
        {"a method with covers", kExtendedPreserveSize, Pair22(), 0, 4, 4, Chequer,
         Failure::kSplitKeyMethod},
        {"a share beyond n", kRandomBasisColumn, Pair22(), 2, 4, 4, Chequer,
         Failure::kSplitKeyParticipant},
        {"another size", kRandomBasisColumn, Pair22(), 0, 4, 5, Chequer, Failure::kSplitKeySize},
        {"another expansion", kSquareSubpixelExpansion, Pair22(), 0, 4, 4, Chequer,
         Failure::kSplitKeySize},
        {"a block all black", kSquareSubpixelExpansion, Pair22(), 0, 8, 8,
         [](int, int) { return true; }, Failure::kSplitKeyBlockWeight},
        {"rows of a block that differ", kSquareSubpixelExpansion, Pair22(), 1, 8, 8, Chequer,
         Failure::kSplitKeyBlockRepeat},
        {"a colour the share never takes", kRandomBasisColumn,
         Pair{MatrixOf({{1, 1}, {1, 0}}), MatrixOf({{1, 1}, {0, 1}})}, 0, 4, 4, Chequer,
         Failure::kSplitKeyPixel},
    };
    const CBmpImage secret = RandomPicture(4, 4, 1, 3);
    const std::vector<CBmpImage> covers = RandomCovers(2, 4, 4, 40);
    for (const KeyRefusal& c : cases) {
        SCOPED_TRACE(c.what);
        const CBmpImage key = MakePicture(c.keyWidth, c.keyHeight, 1, c.black);
        const ShareKey given{key, "key.bmp", c.participant};
        SeededRandom random(5);
        const Result<ShareSet> shares = MakeShares({.method = c.method,
                                                    .secret = secret,
                                                    .basis = c.pair,
                                                    .covers = covers,
                                                    .coverNames = {"c1.bmp", "c2.bmp"},
                                                    .key = &given},
                                                   random);
        ASSERT_FALSE(shares);
        EXPECT_EQ(shares.fault().code, c.code);
        // Only the refusals about the key's picture are expected to name its file first in their
        // particulars.
        if (c.code != Failure::kSplitKeyMethod && c.code != Failure::kSplitKeyParticipant) {
            EXPECT_EQ(shares.fault().particulars.front(), "key.bmp");
        }
    }
}

} // namespace
} // namespace lumisplit::test
