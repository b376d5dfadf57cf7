// Layers flipped, turned and shifted: where each pixel lands on small
// pictures of odd sides (one black pixel followed through the transform), the
// sizes, and the tokens split's --reveal reads.

#include "imaging/LayerTransform.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace lumisplit::test {
namespace {

// A width x height 1-bit picture, white but for pixel p (y from the top).
CBmpImage OneBlackPixel(int width, int height, PixelAt p) {
    // CBmpImage takes height then width, and row 0 is the bottom, so y counted from the top
    // becomes row height-1-y: y 0 of a 3-high picture is row 2.
    CBmpImage image(height, width);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            image.SetPixelBW(r, c, r == height - 1 - p.y && c == p.x ? 1 : 0);
    return image;
}

// The black pixels of a picture, top to bottom, as "(x,y)".
std::string BlackPixels(const CBmpImage& image) {
    std::string found;
    // Reading row Height()-1-y lists the black pixels top to bottom, in the same (x,y) terms that
    // TransformedPixel returns.
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.GetPixelBW(image.Height() - 1 - y, x) == 'b')
                found += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    return found;
}

struct MoveCase {
    const char* name;
    LayerTransform transform;
    int width, height;
    PixelAt from;
    const char* to; // BlackPixels of the result
    int toWidth, toHeight;
};

// On a 5x3 picture flipH sends x to 4-x, so (1,0) lands at (3,0); turn90 gives a 3x5 picture with
// x'=2-y and y'=x, so (4,0) lands at (2,4); a shift by (2,0) takes (3,1) past the right edge,
// leaving no black pixel.
const MoveCase kMoves[] = {
    {"flipH", {TransformKind::kFlipH}, 5, 3, {1, 0}, "(3,0)", 5, 3},
    {"flipHAxis", {TransformKind::kFlipH}, 5, 3, {2, 1}, "(2,1)", 5, 3},
    {"flipV", {TransformKind::kFlipV}, 5, 3, {1, 0}, "(1,2)", 5, 3},
    {"turn90", {TransformKind::kTurn90}, 5, 3, {0, 0}, "(2,0)", 3, 5},
    {"turn90Corner", {TransformKind::kTurn90}, 5, 3, {4, 0}, "(2,4)", 3, 5},
    {"turn180", {TransformKind::kTurn180}, 5, 3, {1, 0}, "(3,2)", 5, 3},
    {"turn180Centre", {TransformKind::kTurn180}, 5, 3, {2, 1}, "(2,1)", 5, 3},
    {"turn270", {TransformKind::kTurn270}, 5, 3, {0, 0}, "(0,4)", 3, 5},
    {"shift", {TransformKind::kShift, 2, -1}, 5, 3, {1, 1}, "(3,0)", 5, 3},
    {"shiftOut", {TransformKind::kShift, 2, 0}, 5, 3, {3, 1}, "", 5, 3},
    {"shiftFarOut", {TransformKind::kShift, -2147483648LL, 0}, 5, 3, {3, 1}, "", 5, 3},
};

class MoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTest, ThePixelLandsWhereTransformedPixelSays) {
    const MoveCase& c = GetParam();
    const Result<CBmpImage> moved =
        Transformed(OneBlackPixel(c.width, c.height, c.from), c.transform);
    ASSERT_TRUE(moved);
    EXPECT_EQ(BlackPixels(*moved), c.to);
    EXPECT_EQ(moved->Width(), c.toWidth);
    EXPECT_EQ(moved->Height(), c.toHeight);
    const std::optional<PixelAt> placed =
        TransformedPixel(c.transform, {c.width, c.height}, c.from);
    // A pixel shifted out has no place, and the empty string then matches the empty expectation of
    // the out cases.
    EXPECT_EQ(placed ? "(" + std::to_string(placed->x) + "," + std::to_string(placed->y) + ")"
                     : std::string(),
              c.to);
}

// Case names become test names, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MoveTest, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

// The picture is seven wide and three high, so each quarter turn swaps its sides; every third
// pixel in row-major order is black, so any misplaced pixel would show.
TEST(MoveTest, FourQuarterTurnsAndTwoFlipsGiveThePictureBack) {
    CBmpImage picture(3, 7);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 7; ++c)
            picture.SetPixelBW(r, c, (r * 7 + c) % 3 == 0 ? 1 : 0);
    for (const auto& [kind, times] :
         {std::pair{TransformKind::kTurn90, 4}, std::pair{TransformKind::kTurn270, 4},
          std::pair{TransformKind::kFlipH, 2}}) {
        Result<CBmpImage> image = Transformed(picture, {kind});
        // The first transform is done above, so this loop adds times-1 more.
        for (int i = 1; i < times; ++i)
            image = Transformed(*image, {kind});
        ASSERT_TRUE(image);
        EXPECT_EQ(BlackPixels(*image), BlackPixels(picture));
    }
}

TEST(TransformTokenTest, TokensReadBackAndOthersAreNone) {
    // Each accepted token must print back as exactly the same text, down to the shift at
    // -2147483648 and 2147483648.
    for (const char* token : {"flip-h", "flip-v", "turn-90", "turn-180", "turn-270", "shift:3,-2",
                              "shift:0,0", "shift:-2147483648,2147483648"})
        EXPECT_EQ(TransformToken(*TransformFromToken(token)), token);
    // A trailing space, a missing or third number, a fraction, 2147483649 and a capital letter are
    // each refused.
    for (const char* token : {"", "flip", "turn-45", "turn-90 ", "shift:", "shift:3", "shift:a,1",
                              "shift:1,b", "shift:1.5,2", "shift:3,2,1", "shift:2147483649,0",
                              "shift:99999999999999999999,0", "Flip-H"})
        EXPECT_FALSE(TransformFromToken(token)) << token;
}

} // namespace
} // namespace lumisplit::test
