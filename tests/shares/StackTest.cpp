// Stacking layers: black wherever any layer is black, over any mix of depths.

#include "shares/Stack.h"

#include "imaging/BmpImage.h"
#include "support/BmpFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <random>

namespace lumisplit::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A layer of the given depth with random pixels, about half of them black,
// and garbage in the row padding, which must not leak into the result.
CBmpImage RandomLayer(std::mt19937& random, int bits, int width, int height) {
    BmpFixture f;
    f.bits = bits;
    f.width = width;
    f.height = height;
    // Rows are padded to whole 32-bit words, so 13 pixels at 1 bit take (13 + 31) / 32 * 4 = 4
    // bytes, and 5 pixels at 24 bits take 151 / 32 * 4 = 16 bytes, one of them padding.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    for (int r = 0; r < height; ++r) {
        Bytes row(stride);
        // Every byte of the stride is filled, padding included: an odd draw forces a zero byte,
        // otherwise a second draw gives the value, so about half the bytes are zero.
        for (auto& b : row)
            b = random() % 2 ? 0 : static_cast<std::uint8_t>(random());
        f.rows.push_back(row);
    }
    CBmpImage image;
    // The name carries the depth so a failed read says which layer broke; EXPECT_TRUE lets the
    // test go on with whatever image came back.
    EXPECT_TRUE(image.ReadBytes(MakeBmp(f), "layer" + std::to_string(bits) + ".bmp"));
    return image;
}

// 1 (black) when any of the layers is black at (row, column), else 0.
int StackedPixel(const std::vector<const CBmpImage*>& layers, int row, int column) {
    // Null entries are skipped, and one black layer is enough; white and missing layers never
    // clear it.
    int black = 0;
    for (const CBmpImage* layer : layers)
        if (layer && layer->GetPixelBW(row, column) == 'b')
            black = 1;
    return black;
}

// What stacking must give: a blank image set pixel by pixel from StackedPixel.
CBmpImage Reference(const std::vector<const CBmpImage*>& layers) {
    // Sized from the first layer only, so larger later layers are read just inside that area, as
    // stacking must do.
    CBmpImage out(layers[0]->Height(), layers[0]->Width());
    for (int r = 0; r < out.Height(); ++r)
        for (int c = 0; c < out.Width(); ++c)
            out.SetPixelBW(r, c, StackedPixel(layers, r, c));
    return out;
}

// One all-white layer and one with a single black pixel at row 1, column 2: only that pixel may
// come out black.
TEST(StackedPixel, BlackWhereAnyLayerIsBlack) {
    CBmpImage white(2, 3);
    CBmpImage dot(2, 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            white.SetPixelBW(r, c, 0);
            // The bool converts to 1 only at row 1, column 2, and SetPixelBW takes 1 as black
            // there.
            dot.SetPixelBW(r, c, r == 1 && c == 2);
        }
    const std::vector<const CBmpImage*> layers = {&white, &dot};
    const Result<CBmpImage> result = StackLayers(layers, {"white.bmp", "dot.bmp"});
    ASSERT_TRUE(result);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            const bool black = r == 1 && c == 2;
            // Checks the helper and StackLayers against the same expectation, so the reference
            // used below is itself tested.
            EXPECT_EQ(StackedPixel(layers, r, c), black ? 1 : 0);
            EXPECT_EQ(result->GetPixelBW(r, c), black ? 'b' : 'w');
        }
}

// Later layers are made 5 pixels wider and 2 rows taller than width and height, which give the
// result's size.
struct MixCase {
    std::vector<int> depths; // the first layer sets the size
    int width, height;
};

// gtest prints the case with this in failure messages, such as "13 x 3, depths 1".
void PrintTo(const MixCase& c, std::ostream* os) {
    *os << c.width << " x " << c.height << ", depths";
    for (int d : c.depths)
        *os << ' ' << d;
}

class StackMix : public testing::TestWithParam<MixCase> {};

TEST_P(StackMix, MatchesPixelByPixelStackingByteForByte) {
    const MixCase& c = GetParam();
    // The seed comes from the size, so each case is repeatable; 13 by 3 seeds with 13 * 131 + 3 =
    // 1706.
    std::mt19937 random(static_cast<unsigned>(c.width * 131 + c.height));
    std::vector<CBmpImage> layers;
    for (std::size_t i = 0; i < c.depths.size(); ++i)
        // Later layers may be larger; only the first layer's area counts.
        layers.push_back(
            RandomLayer(random, c.depths[i], c.width + (i ? 5 : 0), c.height + (i ? 2 : 0)));
    std::vector<const CBmpImage*> pointers;
    std::vector<std::string> names;
    for (const CBmpImage& layer : layers) {
        pointers.push_back(&layer);
        // Names are numbered from 1 because the size is read before the push.
        names.push_back("layer" + std::to_string(names.size() + 1) + ".bmp");
    }

    const Result<CBmpImage> result = StackLayers(pointers, names);
    ASSERT_TRUE(result);
    // The result is always 1 bit deep and the first layer's size, whatever the mix of depths.
    EXPECT_EQ(result->biBitCount, 1);
    EXPECT_EQ(result->Width(), c.width);
    EXPECT_EQ(result->Height(), c.height);
    const CBmpImage reference = Reference(pointers);
    // The whole buffer, row padding included, is compared; the reference's padding holds none of
    // the garbage written into the layers' padding, so any leak fails here.
    const std::size_t bytes = reference.Stride() * static_cast<std::size_t>(c.height);
    EXPECT_EQ(Bytes(result->Row(0), result->Row(0) + bytes),
              Bytes(reference.Row(0), reference.Row(0) + bytes));
}

// Width 64 fills whole words with no padding, 1 by 1 is the smallest case, and nine layers test
// long stacks.
INSTANTIATE_TEST_SUITE_P(
    Depths, StackMix,
    testing::Values(MixCase{{1}, 13, 3}, MixCase{{1, 1}, 64, 4}, MixCase{{1, 1, 1}, 33, 5},
                    MixCase{{8}, 7, 2}, MixCase{{24}, 5, 3}, MixCase{{2, 4}, 9, 3},
                    MixCase{{1, 2, 4, 8, 24}, 17, 4}, MixCase{{24, 1, 8}, 1, 1},
                    MixCase{{1, 1, 1, 1, 1, 1, 1, 1, 1}, 40, 6}, MixCase{{1, 8}, 1, 9}));

// Each refusal must carry its Failure code and a message naming the layer by position and by file.
TEST(StackLayers, RefusesUnusableLayersByName) {
    CBmpImage first(4, 8);
    CBmpImage unread;
    CBmpImage narrow(4, 7);
    CBmpImage low(3, 20);
    // Each layer's file, as the caller that read it knows it.
    const auto namesOf = [&](const std::vector<const CBmpImage*>& layers) {
        // Names follow the layers by address; a null entry gets an empty name.
        std::vector<std::string> names;
        for (const CBmpImage* layer : layers)
            names.push_back(layer == &first    ? "first.bmp"
                            : layer == &unread ? "unread.bmp"
                            : layer == &narrow ? "narrow.bmp"
                            : layer == &low    ? "low.bmp"
                                               : "");
        return names;
    };
    struct Case {
        std::vector<const CBmpImage*> layers;
        Failure code;
        std::string names; // the layer and the sizes the message must name
    };
    // Cases: no layers at all; an image never read; a null second layer; an unread layer found
    // only in third place; a width one short; and a layer taller than wide whose height is short,
    // so either side being short refuses.
    const std::vector<Case> cases = {
        {{}, Failure::kStackNoLayers, ""},
        {{&unread}, Failure::kStackLayerUnread, "Layer 1 (unread.bmp)"},
        {{&first, nullptr}, Failure::kStackLayerMissing, "Layer 2 "},
        {{&first, &first, &unread}, Failure::kStackLayerUnread, "Layer 3 (unread.bmp)"},
        {{&first, &narrow},
         Failure::kStackLayerSmaller,
         "Layer 2 (narrow.bmp) is smaller than the first layer (7 x 4 against 8 x 4)"},
        {{&first, &low},
         Failure::kStackLayerSmaller,
         "Layer 2 (low.bmp) is smaller than the first layer (20 x 3 against 8 x 4)"},
    };
    for (const Case& c : cases) {
        const Result<CBmpImage> stacked = StackLayers(c.layers, namesOf(c.layers));
        ASSERT_FALSE(stacked);
        EXPECT_EQ(stacked.failure(), c.code);
        const std::string text = stacked.fault().Text();
        // The empty expected text of the no-layers case is found in any message, so only its code
        // is checked.
        EXPECT_NE(text.find(c.names), std::string::npos) << text;
    }
}

TEST(StackLayers, NamesOfAnotherNumberAreTheCallersMistake) {
    const CBmpImage a(2, 2);
    // A names list of another length throws instead of giving a Failure; the cast drops the result
    // that is never looked at.
    EXPECT_THROW(static_cast<void>(StackLayers({&a, &a}, {"a.bmp"})), std::invalid_argument);
}

TEST(StackLayers, ReportsProgressByRowBlocksUpToTheEnd) {
    // With 600 rows the last report must be 600 of 600, and the done counts must rise strictly on
    // each call.
    CBmpImage a(600, 10);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    ASSERT_TRUE(StackLayers({&a}, {"a.bmp"}, [&](std::uint64_t done, std::uint64_t total) {
        calls.emplace_back(done, total);
    }));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), (std::pair<std::uint64_t, std::uint64_t>{600, 600}));
    for (std::size_t i = 1; i < calls.size(); ++i)
        EXPECT_LT(calls[i - 1].first, calls[i].first);
}

} // namespace
} // namespace lumisplit::test
