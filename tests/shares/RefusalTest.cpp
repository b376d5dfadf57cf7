// Inputs the methods refuse, each with its own message and no shares.

#include "ShareTestSupport.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace lumisplit::test {
namespace {

// Everything MakeShares takes except the method and the random source, so a case can spoil one
// field; coverNames runs beside covers, which is how a message can name participant 2 as c2.bmp.
struct Inputs {
    Pair basis;
    CBmpImage secret;
    std::string secretName;
    std::vector<CBmpImage> covers;
    std::vector<std::string> coverNames;
};

// The baseline each case copies: a 2-row pair, a 4 x 4 one-bit secret and two 4 x 4 covers, so
// participant count, cover count and cover size all agree until spoiled.
Inputs Valid() {
    return {Pair22(),
            RandomPicture(4, 4, 1, 1),
            "secret.bmp",
            RandomCovers(2, 4, 4, 40),
            {"c1.bmp", "c2.bmp"}};
}

// One refusal: spoil runs on a fresh baseline for every listed method, and figures must appear as
// a substring of the message.
struct RefusalCase {
    const char* what;
    std::vector<int> methods;
    std::function<void(Inputs&)> spoil;
    Failure code;
    std::string figures = {}; // computed particulars the message must state
};

// Method numbers 0 to 6; the last test tries -1 and 7 as unknown.
const std::vector<int> kAll{0, 1, 2, 3, 4, 5, 6};
// Cover count and cover size are checked only for these two methods.
const std::vector<int> kExtended{kExtendedPreserveSize, kExtendedPreserveDetail};

// CBmpImage(a, b) takes the height first, as the figures show. In the last case, a 65536-wide,
// 65542-high secret at side 2 gives 131072 x 131084 shares. That is 2147680256 bytes each at one
// bit per pixel and 4096.375 MiB for both, stated rounded up.
const RefusalCase kRefusals[] = {
    {"no column", kAll, [](Inputs& in) { in.basis.S0 = in.basis.S1 = CMatrix(2, 0); },
     Failure::kSplitNoColumns},
    {"shapes differ", kAll, [](Inputs& in) { in.basis.S1 = CMatrix(2, 3); },
     Failure::kSplitBasisShape, "(2 x 2 and 2 x 3)"},
    {"one participant", kAll,
     [](Inputs& in) {
         // Both matrices keep one 1 x 2 shape, so the shape check passes and the single row is
         // what is refused.
         in.basis.S0 = in.basis.S1 = MatrixOf({{0, 1}});
     },
     Failure::kSplitParticipants, "not 1."},
    {"ten participants", kAll,
     [](Inputs& in) {
         // Ten rows of two columns keep the shapes equal, with one participant past the nine that
         // the size cases below still accept.
         in.basis.S0 = in.basis.S1 = CMatrix(10, 2);
         // Ten covers keep the cover count in step, so the extended methods also reach the
         // participant check.
         in.covers = RandomCovers(10, 4, 4, 40);
     },
     Failure::kSplitParticipants, "not 10."},
    {"secret never read", kAll,
     [](Inputs& in) {
         // An image with no pixels; the name set next is the one the message must quote.
         in.secret = CBmpImage();
         in.secretName = "missing.bmp";
     },
     Failure::kSplitSecretEmpty, "missing.bmp"},
    {"sampling, narrower than a block",
     {kPixelSampling},
     [](Inputs& in) { in.secret = RandomPicture(1, 5, 1, 2); },
     Failure::kSplitSecretBelowBlock,
     "2 x 2 pixels, but the secret is 1 x 5."},
    {"sampling, lower than a block",
     {kPixelSampling},
     [](Inputs& in) { in.secret = RandomPicture(5, 1, 24, 2); },
     Failure::kSplitSecretBelowBlock,
     "2 x 2 pixels, but the secret is 5 x 1."},
    {"a cover missing", kExtended, [](Inputs& in) { in.covers.pop_back(); },
     Failure::kSplitCoverCount, "(2), but 1 were"},
    {"a cover too many", kExtended, [](Inputs& in) { in.covers = RandomCovers(3, 4, 4, 40); },
     Failure::kSplitCoverCount, "(2), but 3 were"},
    {"a cover without pixels", kExtended, [](Inputs& in) { in.covers[1] = CBmpImage(); },
     Failure::kSplitCoverEmpty, "participant 2 (c2.bmp)"},
    {"a cover narrower than the secret", kExtended,
     [](Inputs& in) { in.covers[0] = RandomPicture(3, 9, 1, 3); }, Failure::kSplitCoverSmaller,
     "participant 1 (c1.bmp) is 3 x 9 pixels, smaller than the secret (4 x 4)"},
    {"a cover lower than the secret", kExtended,
     [](Inputs& in) { in.covers[1] = RandomPicture(9, 3, 8, 3); }, Failure::kSplitCoverSmaller,
     "participant 2 (c2.bmp) is 9 x 3 pixels, smaller than the secret (4 x 4)"},
    {"square shares over the memory budget",
     {kSquareSubpixelExpansion},
     [](Inputs& in) {
         // Nine shares with m = 256 expand each secret pixel to 256 x 256: 256000 x 256000 pixels,
         // 7812.5 MiB each at one bit per pixel, 70312.5 MiB for nine, stated rounded up.
         in.basis = PairNN(9); // m = 256
         in.secret = CBmpImage(1000, 1000);
     },
     Failure::kSplitSharesTooLarge,
     "256000 x 256000 pixels each (70313 MiB for 9 shares)"},
    {"square shares wider than a BMP can be",
     {kSquareSubpixelExpansion},
     [](Inputs& in) {
         in.basis = PairNN(9);
         // Height 1 and width 2^23: times 256, the share width is 2^31, one past the largest value
         // a signed 32-bit BMP width holds.
         in.secret = CBmpImage(1, 1 << 23);
     },
     Failure::kSplitSharesTooWide,
     "2147483648 x 256 pixels"},
    {"one share over the per-image limit though the set fits",
     {kSmallestSquareWithoutFiller},
     [](Inputs& in) {
         // (2,2), side 2: two shares of 65536 x 65540 pixels, 512 MiB each...
         // made 1 GiB + by the height.
         in.secret = CBmpImage(32771 * 2, 32768 * 2);
     },
     Failure::kSplitSharesTooLarge,
     "131072 x 131084 pixels each (4097 MiB for 2 shares)"},
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, AnswersItsFaultAndMakesNoShares) {
    const RefusalCase& c = GetParam();
    // Every listed method starts from its own fresh baseline, since spoil edits the copy in place.
    for (int method : c.methods) {
        SCOPED_TRACE(method);
        Inputs in = Valid();
        c.spoil(in);
        SeededRandom random(1);
        const Result<ShareSet> shares = MakeShares({.method = static_cast<Method>(method),
                                                    .secret = in.secret,
                                                    .secretName = in.secretName,
                                                    .basis = in.basis,
                                                    .covers = in.covers,
                                                    .coverNames = in.coverNames},
                                                   random);
        // Three checks follow: no shares, the case's code, and its figures somewhere in the
        // message, which is printed when they are absent.
        ASSERT_FALSE(shares);
        EXPECT_EQ(shares.failure(), c.code);
        const std::string text = shares.fault().Text();
        EXPECT_NE(text.find(c.figures), std::string::npos) << text;
    }
}

// Cases are named by index because gtest parameter names allow only letters, digits and
// underscores, and the descriptions have spaces.
INSTANTIATE_TEST_SUITE_P(Inputs, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(MakeSharesTest, UnknownMethodIsRefused) {
    // The values just outside 0 to 6, on otherwise valid inputs, so only the method can cause the
    // refusal.
    for (int method : {-1, 7}) {
        Inputs in = Valid();
        SeededRandom random(1);
        EXPECT_EQ(Split(method, in.secret, in.basis, random, in.covers).failure(),
                  Failure::kSplitUnknownMethod);
    }
}

} // namespace
} // namespace lumisplit::test
