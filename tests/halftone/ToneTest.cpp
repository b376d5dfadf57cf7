// Every halftone keeps the tone of its picture in linear light, and the masks
// are the ones they claim to be.

#include "halftone/Halftone.h"
#include "halftone/Linear.h"
#include "halftone/Masks.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace lumisplit {
namespace {

// 17 bands of 96 x 128 = 12288 pixels each.
constexpr int kBandWidth = 96, kHeight = 128;
const std::vector<int> kBandLevels = {0,   16,  32,  48,  64,  80,  96,  112, 128,
                                      144, 160, 176, 192, 208, 224, 240, 255};

GreyImage BandRamp() {
    // 96 x 17 = 1632 wide; each row gets each band's level 96 times.
    GreyImage ramp{kBandWidth * static_cast<int>(kBandLevels.size()), kHeight, {}};
    for (int y = 0; y < kHeight; ++y)
        for (const int level : kBandLevels)
            ramp.levels.insert(ramp.levels.end(), kBandWidth, static_cast<std::uint8_t>(level));
    return ramp;
}

// The standard sRGB decoding, linear below 0.04045 and a 2.4 power above.
double SrgbToLinear(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

TEST(ToneTest, EachBandOfARampKeepsItsLinearTone) {
    const GreyImage ramp = BandRamp();
    for (const BwMethod method :
         {BwMethod::kFloydSteinberg, BwMethod::kJarvis, BwMethod::kOrdered, BwMethod::kBlueNoise}) {
        SCOPED_TRACE(std::string(TokenOf(method)));
        const Result<BwResult> result = ConvertToBw(ramp, {.method = method});
        ASSERT_TRUE(result);
        for (std::size_t band = 0; band < kBandLevels.size(); ++band) {
            int black = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kBandWidth; ++x)
                    black += result->image.Row(y)[band * kBandWidth + x];
            // The expected black fraction is one minus the band's linear light: level 128 is
            // 0.2158 linear, so about 78.4% of its pixels should be black, within 0.02.
            const double fraction = static_cast<double>(black) / (kBandWidth * kHeight);
            EXPECT_NEAR(fraction, 1 - SrgbToLinear(kBandLevels[band] / 255.0), 0.02)
                << "level " << kBandLevels[band];
        }
    }
}

TEST(ToneTest, OrderedDitherIsBayersMatrixInLinearLight) {
    const int bayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                             {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                             {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                             {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    // 19 columns is not a multiple of 8, so the 8 x 8 tiling wraps in mid-row; the (7y + 13x) &
    // 0xFF pattern spreads levels over the whole range.
    GreyImage picture{19, 256, {}};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.levels.push_back(static_cast<std::uint8_t>((y * 7 + x * 13) & 0xFF));
    const Result<BwResult> result = ConvertToBw(picture, {.method = BwMethod::kOrdered});
    ASSERT_TRUE(result);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const double light = SrgbToLinear(picture.Row(y)[x] / 255.0);
            // A pixel is black when its linear light is below (rank + 0.5) / 64, e.g. 0.0078 for
            // rank 0 and 0.9922 for rank 63.
            ASSERT_EQ(result->image.Row(y)[x], light < (bayer[y % 8][x % 8] + 0.5) / 64)
                << x << "," << y;
        }
}

TEST(ToneTest, BlueNoiseRanksAreAPermutationWithSpreadOutDots) {
    constexpr int kSize = 64;
    // The ranks must be distinct, with a largest of 4095.
    const std::vector<int> ranks = VoidAndClusterRanks(kSize);
    EXPECT_EQ(std::set<int>(ranks.begin(), ranks.end()).size(), ranks.size());
    EXPECT_EQ(*std::max_element(ranks.begin(), ranks.end()), kSize * kSize - 1);
    // The first sixteenth of the dots: none touches another, not even at a
    // corner, across the wrapped edges too (white noise would crowd many).
    constexpr int kSparse = kSize * kSize / 16;
    for (int i = 0; i < kSize * kSize; ++i) {
        if (ranks[i] >= kSparse)
            continue;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0)
                    continue;
                // Neighbours wrap modulo kSize, e.g. for index 0, dx = dy = -1 reaches cell
                // (63,63), index 4095.
                const int y = (i / kSize + dy + kSize) % kSize,
                          x = (i % kSize + dx + kSize) % kSize;
                EXPECT_GE(ranks[y * kSize + x], kSparse)
                    << "dots at " << i << " and " << y * kSize + x;
            }
    }
}

} // namespace
} // namespace lumisplit
