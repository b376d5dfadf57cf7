// Shares laid on each other with offsets, as the stacking lab draws them and
// reads its figures off them.

#include "shares/StackView.h"

#include "ShareTestSupport.h"
#include "basis/AccessStructure.h"
#include "basis/Verify.h"
#include "shares/LabFigures.h"
#include "shares/Stack.h"

#include <gtest/gtest.h>

namespace lumisplit::test {
namespace {

// The rule written out pixel by pixel: (x, y) counted from the top; black
// when any shifted layer is black there.
bool OracleBlack(const std::vector<PlacedLayer>& layers, int x, int y) {
    // Point (x, y) falls on pixel (x - dx, y - dy) of a shifted layer; a point off a layer adds
    // nothing.
    for (const PlacedLayer& layer : layers) {
        const int lx = x - layer.dx;
        const int ly = y - layer.dy;
        // GetPixelBW rows are flipped with Height() - 1 - ly so that y counts from the top: with
        // height 9, y 0 reads row 8.
        if (lx >= 0 && ly >= 0 && lx < layer.image->Width() && ly < layer.image->Height() &&
            layer.image->GetPixelBW(layer.image->Height() - 1 - ly, lx) == 'b')
            return true;
    }
    return false;
}

// One byte per screen pixel, rows view.width bytes apart; pixels that no layer covers get the
// uncovered value, 128 by default.
std::vector<std::uint8_t> Render(const std::vector<PlacedLayer>& layers, const ViewWindow& view,
                                 std::uint8_t uncovered = 128) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(view.width * view.height));
    RenderStackView(layers, view, uncovered, out.data(), static_cast<std::size_t>(view.width));
    return out;
}

// placed points into images, so a copy of Layers would still point at the first object's pictures;
// the tests keep the returned object where it is or share it through const references.
struct Layers {
    std::vector<CBmpImage> images;
    std::vector<PlacedLayer> placed;
};

// Three layers of mixed depths, the later ones larger, as a stack allows.
Layers MixedLayers() {
    Layers layers;
    // A 13 by 9 picture at 1 bit, then one two pixels wider at 8 bits, then one two rows taller at
    // 24 bits.
    layers.images.push_back(RandomPicture(13, 9, 1, 1));
    layers.images.push_back(RandomPicture(15, 9, 8, 2));
    layers.images.push_back(RandomPicture(13, 11, 24, 3));
    std::vector<const CBmpImage*> pointers;
    for (const CBmpImage& image : layers.images)
        pointers.push_back(&image);
    // Places the layers the way StackLayers lines them up, which the next test checks pixel by
    // pixel.
    layers.placed = AlignedAsStacked(pointers);
    return layers;
}

TEST(StackViewTest, AlignedViewAtOneToOneIsTheStackedResult) {
    const Layers layers = MixedLayers();
    std::vector<const CBmpImage*> pointers;
    for (const CBmpImage& image : layers.images)
        pointers.push_back(&image);
    const Result<CBmpImage> stacked = StackLayers(pointers, {"a.bmp", "b.bmp", "c.bmp"});
    ASSERT_TRUE(stacked);
    const int width = stacked->Width();
    const int height = stacked->Height();
    // Only the size is set; the window's other fields keep their defaults, and it spans the
    // stacked result exactly.
    const auto view = Render(layers.placed, {.width = width, .height = height});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool black = stacked->GetPixelBW(height - 1 - y, x) == 'b';
            // The first layer covers this whole window, so the uncovered value must never show.
            ASSERT_EQ(view[static_cast<std::size_t>(y * width + x)],
                      black ? kStackBlack : kStackWhite)
                << "at " << x << "," << y;
        }
}

struct SlideCase {
    const char* name;
    int dx;
    int dy;
};

class SlideTest : public testing::TestWithParam<SlideCase> {};

TEST_P(SlideTest, ShiftedLayerStacksAsTheRuleSays) {
    // Only the second layer is moved, so the first and third stay where AlignedAsStacked put them.
    Layers layers = MixedLayers();
    layers.placed[1].dx = GetParam().dx;
    layers.placed[1].dy = GetParam().dy;
    const StackBounds bounds = BoundsOf(layers.placed);
    // Two spare pixels beyond the bounds on each side make the uncovered margin part of the check.
    const ViewWindow view{.left = bounds.left - 2.0,
                          .top = bounds.top - 2.0,
                          .width = bounds.right - bounds.left + 4,
                          .height = bounds.bottom - bounds.top + 4};
    const std::uint8_t uncovered = 128;
    const auto shown = Render(layers.placed, view, uncovered);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(view.width));
    for (int sy = 0; sy < view.height; ++sy) {
        const int y = static_cast<int>(view.top) + sy;
        // Flags one byte per pixel of row y from x = left: 1 where stacked black, else 0, so white
        // and uncovered both give 0.
        StackRowFlags(layers.placed, y, static_cast<int>(view.left), view.width, row.data());
        for (int sx = 0; sx < view.width; ++sx) {
            const int x = static_cast<int>(view.left) + sx;
            const bool black = OracleBlack(layers.placed, x, y);
            // Black wins; otherwise any covering layer makes it white, and only a point no layer
            // covers gets the uncovered value.
            const std::uint8_t expected = black                          ? kStackBlack
                                          : Covered(layers.placed, x, y) ? kStackWhite
                                                                         : uncovered;
            ASSERT_EQ(shown[static_cast<std::size_t>(sy * view.width + sx)], expected)
                << "at " << x << "," << y;
            ASSERT_EQ(row[static_cast<std::size_t>(sx)], black ? 1 : 0) << "at " << x << "," << y;
        }
    }
}

// clearOff moves the second layer 40 right and 30 up, past all of the first's 13 columns and 9
// rows, so the two never overlap.
INSTANTIATE_TEST_SUITE_P(Offsets, SlideTest,
                         testing::Values(SlideCase{"none", 0, 0}, SlideCase{"right", 3, 0},
                                         SlideCase{"upLeft", -2, -5}, SlideCase{"downRight", 1, 4},
                                         SlideCase{"clearOff", 40, -30}),
                         [](const auto& info) { return std::string(info.param.name); });

// At a whole scale every picture pixel is a square block of that side, and a
// fractional scale still shows only black and white where layers lie.
TEST(StackViewTest, WholeScaleShowsSquareBlocks) {
    // At scale s, screen pixel (sx, sy) must repeat the one-to-one pixel (sx / s, sy / s): at
    // scale 3, sx 7 shows column 2.
    const Layers layers = MixedLayers();
    const auto base = Render(layers.placed, {.width = 13, .height = 9});
    for (const int scale : {2, 3, 5}) {
        const auto big =
            Render(layers.placed,
                   {.scale = static_cast<double>(scale), .width = 13 * scale, .height = 9 * scale});
        for (int sy = 0; sy < 9 * scale; ++sy)
            for (int sx = 0; sx < 13 * scale; ++sx)
                ASSERT_EQ(big[static_cast<std::size_t>(sy * 13 * scale + sx)],
                          base[static_cast<std::size_t>(sy / scale * 13 + sx / scale)])
                    << "scale " << scale << " at " << sx << "," << sy;
    }
}

TEST(StackViewTest, DarknessCountsStackedBlackOverTheSecretsAreas) {
    // Shares twice the secret's size: each secret pixel stands under 2 x 2.
    const CBmpImage secret = RandomPicture(7, 5, 1, 9);
    // Two 14 by 10 shares, both placed at the origin before the second is slid.
    const Layers shares = [] {
        Layers layers;
        layers.images.push_back(RandomPicture(14, 10, 1, 10));
        layers.images.push_back(RandomPicture(14, 10, 1, 11));
        for (const CBmpImage& image : layers.images)
            layers.placed.push_back({&image, 0, 0});
        return layers;
    }();
    // A shift of 3 overlaps in part; -20 moves the second share past all 14 columns, so only the
    // first share darkens.
    for (const int dx : {0, 3, -20}) {
        std::vector<PlacedLayer> placed = shares.placed;
        placed[1].dx = dx;
        Darkness expected;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 14; ++x) {
                // Share pixel (x, y) lies over secret pixel (x / 2, y / 2), flipped as before: x
                // 13, y 9 reads secret column 6, row 0.
                const bool secretBlack = secret.GetPixelBW(5 - 1 - y / 2, x / 2) == 'b';
                // The measured area stays the first 14 by 10 pixels whatever the shift; each
                // counts once for its secret colour and once more when stacked black.
                const bool black = OracleBlack(placed, x, y);
                (secretBlack ? expected.blackArea : expected.whiteArea) += 1;
                (secretBlack ? expected.blackOverBlack : expected.blackOverWhite) += black ? 1 : 0;
            }
        const Darkness measured = MeasureDarkness(placed, 14, 10, secret);
        EXPECT_EQ(measured.blackArea, expected.blackArea) << "dx " << dx;
        EXPECT_EQ(measured.whiteArea, expected.whiteArea) << "dx " << dx;
        EXPECT_EQ(measured.blackOverBlack, expected.blackOverBlack) << "dx " << dx;
        EXPECT_EQ(measured.blackOverWhite, expected.blackOverWhite) << "dx " << dx;
    }
}

// Floor division by ten: the whole pixels of a count of tenths.
int WholeOfTenths(int tenths) {
    // C++ division truncates toward zero, so negative remainders step down one: -3 gives 0 - 1 =
    // -1, 14 gives 1, and -10 gives -1 exactly.
    return tenths / kTenths - (tenths % kTenths < 0 ? 1 : 0);
}

// Black at a point given in tenths of a pixel, each layer shifted by its
// whole pixels and tenths: the pixel of a layer under the point.
bool OracleBlackAtTenths(const std::vector<PlacedLayer>& layers, int xTenths, int yTenths) {
    for (const PlacedLayer& layer : layers) {
        // A layer's shift in tenths is its whole pixels times kTenths plus tenthsX: a point at 5
        // tenths with dx 1 and tenthsX 2 lands at -7, pixel -1, off the layer.
        const int lx = WholeOfTenths(xTenths - layer.dx * kTenths - layer.tenthsX);
        const int ly = WholeOfTenths(yTenths - layer.dy * kTenths - layer.tenthsY);
        if (lx >= 0 && ly >= 0 && lx < layer.image->Width() && ly < layer.image->Height() &&
            layer.image->GetPixelBW(layer.image->Height() - 1 - ly, lx) == 'b')
            return true;
    }
    return false;
}

struct TenthsCase {
    const char* name;
    int right; // tenths of a pixel
    int down;
};

class TenthsTest : public testing::TestWithParam<TenthsCase> {};

// Drawn ten screen pixels per picture pixel, a share slid by tenths moves by
// that many screen pixels; the darkness weighs the part of each pixel that
// each shifted pixel covers.
TEST_P(TenthsTest, SlidShareIsDrawnAndMeasuredToTheTenth) {
    const CBmpImage secret = RandomPicture(6, 5, 1, 20);
    const CBmpImage first = RandomPicture(6, 5, 1, 21);
    const CBmpImage second = RandomPicture(6, 5, 1, 22);
    const std::vector<PlacedLayer> layers{
        {&first, 0, 0, 0, 0}, PlacedInTenths(&second, GetParam().right, GetParam().down)};
    EXPECT_EQ(layers[1].dx * kTenths + layers[1].tenthsX, GetParam().right);
    EXPECT_GE(layers[1].tenthsX, 0);
    EXPECT_LT(layers[1].tenthsX, kTenths);

    // Left and top at -1 with kTenths screen pixels per picture pixel put screen (sx, sy) at
    // tenths (sx - kTenths, sy - kTenths), leaving a margin of one pixel.
    const ViewWindow view{.left = -1, .top = -1, .scale = kTenths, .width = 80, .height = 70};
    const auto shown = Render(layers, view, 128);
    for (int sy = 0; sy < view.height; ++sy)
        for (int sx = 0; sx < view.width; ++sx) {
            const bool black = OracleBlackAtTenths(layers, sx - kTenths, sy - kTenths);
            const std::uint8_t got = shown[static_cast<std::size_t>(sy * view.width + sx)];
            // Only black against not black is checked; white and uncovered are not told apart
            // here.
            ASSERT_EQ(got == kStackBlack, black) << "at " << sx << "," << sy;
        }

    Darkness expected;
    // Each secret pixel is cut into kTenths by kTenths cells of weight 1 / kTenths squared; every
    // shift is a whole number of tenths, so each cell is all one colour and its corner stands for
    // it exactly.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool overBlack = secret.GetPixelBW(5 - 1 - y, x) == 'b';
            for (int j = 0; j < kTenths; ++j)
                for (int i = 0; i < kTenths; ++i) {
                    const double part = 1.0 / (kTenths * kTenths);
                    const bool black =
                        OracleBlackAtTenths(layers, x * kTenths + i, y * kTenths + j);
                    (overBlack ? expected.blackArea : expected.whiteArea) += part;
                    (overBlack ? expected.blackOverBlack : expected.blackOverWhite) +=
                        black ? part : 0;
                }
        }
    const Darkness measured = MeasureDarkness(layers, 6, 5, secret);
    // The expected sums gather many small floating parts, so near equality is enough.
    constexpr double kClose = 1e-9;
    EXPECT_NEAR(measured.blackArea, expected.blackArea, kClose);
    EXPECT_NEAR(measured.whiteArea, expected.whiteArea, kClose);
    EXPECT_NEAR(measured.blackOverBlack, expected.blackOverBlack, kClose);
    EXPECT_NEAR(measured.blackOverWhite, expected.blackOverWhite, kClose);
}

// leftAndUp splits into dx -1 with 7 tenths and dy -2 with 6 tenths, testing the floor on both
// axes.
INSTANTIATE_TEST_SUITE_P(
    Slides, TenthsTest,
    testing::Values(TenthsCase{"aligned", 0, 0}, TenthsCase{"threeTenthsRight", 3, 0},
                    TenthsCase{"sevenTenthsDown", 0, 7}, TenthsCase{"halfBoth", 5, 5},
                    TenthsCase{"leftAndUp", -3, -14}, TenthsCase{"pixelsAndTenths", 12, 26}),
    [](const auto& info) { return std::string(info.param.name); });

class InkSpreadTest : public testing::TestWithParam<int> {};

// One black pixel grown by s tenths on every side covers (1 + 2s/10)^2 of a
// pixel, drawn ten screen pixels per picture pixel as a square of 10 + 2s.
TEST_P(InkSpreadTest, GrowsEveryBlackPixelOnEachSide) {
    // Spread 3 draws the dot over screen columns and rows 17 to 32, a square of 16 = 10 + 2 * 3,
    // and measures 1.6 * 1.6 = 2.56.
    const int spread = GetParam();
    const CBmpImage dot = MakePicture(5, 5, 1, [](int r, int c) { return r == 2 && c == 2; });
    const CBmpImage allBlack = MakePicture(5, 5, 1, [](int, int) { return true; });
    // A single black pixel at row 2, column 2 is grown by spread tenths on each side.
    const std::vector<PlacedLayer> grown = WithInkSpread({{&dot, 0, 0, 0, 0}}, spread);

    const double side = 1.0 + 2.0 * spread / kTenths;
    // The secret is all black, so the whole grown area lands in blackOverBlack, which may exceed
    // one pixel.
    const Darkness measured = MeasureDarkness(grown, 5, 5, allBlack);
    EXPECT_NEAR(measured.blackOverBlack, side * side, 1e-9);

    // Left and top keep their defaults, so screen pixel sx starts at tenth sx of the picture.
    const ViewWindow view{.scale = kTenths, .width = 50, .height = 50};
    const auto shown = Render(grown, view);
    const int first = 2 * kTenths - spread;
    const int last = 3 * kTenths + spread; // one past
    for (int sy = 0; sy < view.height; ++sy)
        for (int sx = 0; sx < view.width; ++sx) {
            const bool inside = sx >= first && sx < last && sy >= first && sy < last;
            ASSERT_EQ(shown[static_cast<std::size_t>(sy * view.width + sx)] == kStackBlack, inside)
                << "at " << sx << "," << sy;
        }
}

// Runs from no spread to the largest allowed.
INSTANTIATE_TEST_SUITE_P(Spreads, InkSpreadTest, testing::Values(0, 1, 3, kMaxInkSpread));

struct SchemeCase {
    const char* name;
    Scheme scheme;
    int n;
    int k;
};

class GroupFiguresTest : public testing::TestWithParam<SchemeCase> {};

// Every group's figures agree with the verifier's: the contrast of a
// qualified group alone, and for a forbidden one the same columns in S0 and S1.
TEST_P(GroupFiguresTest, AgreeWithTheVerifier) {
    const SchemeCase& c = GetParam();
    SchemeRequest request;
    request.scheme = c.scheme;
    request.n = c.n;
    request.k = c.k;
    // The basis pair and the access structure come from the same request, so the table and the
    // verifier judge the same scheme.
    const Result<BasisPair> pair = BuildBasisPair(request);
    ASSERT_TRUE(pair);
    const Result<AccessStructure> structure = SchemeStructure(request);
    ASSERT_TRUE(structure);
    const std::vector<GroupFigures> table =
        GroupFiguresTable(CountPatterns(*pair), structure->qualified);
    // One entry for each subset of the n participants, indexed by its bitmask; group 0, the empty
    // set, is skipped.
    ASSERT_EQ(table.size(), std::size_t{1} << c.n);
    for (std::uint32_t group = 1; group < table.size(); ++group) {
        const GroupFigures& figures = table[group];
        EXPECT_EQ(figures.qualified, structure->qualified[group]) << GroupText(group);
        EXPECT_EQ(figures.m, pair->S0.GetCols());
        if (figures.qualified) {
            // The verifier is told only this group is qualified, so its smallest contrast is this
            // group's own.
            const PairVerdict alone =
                VerifyBasisPair(*pair, [group](std::uint32_t g) { return g == group; });
            ASSERT_TRUE(alone.smallestContrast);
            // The table's contrast is the difference of black counts between S1 and S0, over m.
            EXPECT_EQ(figures.blackInS1 - figures.blackInS0, *alone.smallestContrast)
                << GroupText(group);
            EXPECT_FALSE(figures.identicalColumns) << GroupText(group);
        } else {
            EXPECT_TRUE(figures.identicalColumns) << GroupText(group);
            EXPECT_EQ(figures.blackInS1, figures.blackInS0) << GroupText(group);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, GroupFiguresTest,
                         testing::Values(SchemeCase{"s22", kScheme22, 2, 2},
                                         SchemeCase{"s2n", kScheme2N, 4, 2},
                                         SchemeCase{"snn", kSchemeNN, 3, 3},
                                         SchemeCase{"skn", kSchemeKN, 5, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GroupFiguresTest, TheTwoTwoSchemeByHand) {
    // S0 gives both participants row 1 0, S1 gives rows 1 0 and 0 1; stacked, group 3 sees 2 black
    // columns in S1 and 1 in S0, so contrast (2 - 1) / 2 = 1/2.
    const BasisPair pair{MatrixOf({{1, 0}, {1, 0}}), MatrixOf({{1, 0}, {0, 1}})};
    // Qualified flags are indexed by group: only group 3, both participants, is qualified.
    const auto table = GroupFiguresTable(CountPatterns(pair), {false, false, false, true});
    EXPECT_EQ(table[3].Contrast(), MakeFraction(1, 2));
    EXPECT_EQ(table[3].blackInS1, 2);
    EXPECT_EQ(table[3].blackInS0, 1);
    // Each participant alone sees one black and one white column in S0 and in S1, the same columns
    // in both.
    EXPECT_TRUE(table[1].identicalColumns);
    EXPECT_TRUE(table[2].identicalColumns);
}

struct LinesCase {
    const char* name;
    LabReading reading;
    std::vector<std::string> wanted; // each must be in some line
};

class ReadingLinesTest : public testing::TestWithParam<LinesCase> {};

TEST_P(ReadingLinesTest, NameWhatTheUserNeeds) {
    const std::vector<std::string> lines = ReadingLines(GetParam().reading);
    for (const std::string& wanted : GetParam().wanted) {
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(wanted) != std::string::npos;
        });
        EXPECT_TRUE(found) << wanted;
    }
}

// 3 of 4 over black and 1 of 4 over white read 75.0 % and 25.0 %, a difference of 50.0 %; the
// qualified figures give (4 - 2) / 4 = 1/2.
const Darkness kMeasured{.blackOverBlack = 3, .blackArea = 4, .blackOverWhite = 1, .whiteArea = 4};
const GroupFigures kQualified{.qualified = true, .m = 4, .blackInS1 = 4, .blackInS0 = 2};
const GroupFigures kForbidden{
    .qualified = false, .m = 4, .blackInS1 = 2, .blackInS0 = 2, .identicalColumns = true};

INSTANTIATE_TEST_SUITE_P(
    Readings, ReadingLinesTest,
    testing::Values(
        LinesCase{
            "nothingChosen", {.group = 0, .measured = {}, .scheme = {}}, {"No share chosen."}},
        LinesCase{"qualified",
                  {.group = 3, .measured = kMeasured, .scheme = kQualified},
                  {"75.0 %", "25.0 %", "{1,2}", "1/2", "Measured difference: 50.0 %"}},
        LinesCase{"forbidden",
                  {.group = 4, .measured = kMeasured, .scheme = kForbidden},
                  {"{3}", "shows nothing: identical distributions", "Measured difference"}},
        LinesCase{"nothingKnown", {.group = 1, .measured = {}, .scheme = {}}, {"Open the secret"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lumisplit::test
