// Resizing averages light over the area each new pixel covers, keeps the
// proportions and refuses sizes it cannot make.

#include "halftone/Resize.h"

#include "support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace lumisplit {
namespace {

// Averaging is done in linear light: black 0 and white 1 average to 0.5, which the sRGB curve
// encodes as 1.055 x 0.7492 - 0.055 = 0.7354, and x 255 = 187.5, which rounds to 188 rather than
// the 128 of a plain average of levels.
TEST(ResizeTest, FineBlackAndWhiteAveragesToHalfTheLight) {
    // Columns alternately black and white: each new pixel covers one of each.
    GreyImage stripes{4, 2, {0, 255, 0, 255, 0, 255, 0, 255}};
    const Result<GreyImage> half = ResizeToWidth(stripes, 2);
    ASSERT_TRUE(half);
    const double encoded = 1.055 * std::pow(0.5, 1 / 2.4) - 0.055;
    const auto expected = static_cast<std::uint8_t>(std::lround(255 * encoded)); // 188
    EXPECT_EQ(half->levels, std::vector<std::uint8_t>(2, expected));
}

// The new height keeps the proportion, e.g. 7 x 5 to width 3 gives 2.14, expected 2, while 100 x 1
// to width 1 gives 0.01, expected 1; a uniform 77 stays 77 because averaging equal levels changes
// nothing.
TEST(ResizeTest, KeepsUniformLevelsAndProportions) {
    const struct {
        int width, height, newWidth, newHeight;
    } cases[] = {{10, 6, 5, 3}, {10, 6, 25, 15}, {1, 1, 3, 3}, {100, 1, 1, 1}, {7, 5, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newWidth);
        GreyImage picture{
            c.width, c.height,
            std::vector<std::uint8_t>(static_cast<std::size_t>(c.width) * c.height, 77)};
        const Result<GreyImage> resized = ResizeToWidth(picture, c.newWidth);
        ASSERT_TRUE(resized);
        EXPECT_EQ(resized->width, c.newWidth);
        EXPECT_EQ(resized->height, c.newHeight);
        EXPECT_EQ(resized->levels, std::vector<std::uint8_t>(
                                       static_cast<std::size_t>(c.newWidth) * c.newHeight, 77));
    }
}

// With one column and eight rows, the height is eight times the new width, so 65535 is a width
// that is accepted but yields too many pixels, while 65536, 0 and -3 are refused as widths.
TEST(ResizeTest, RefusesWidthsItCannotMake) {
    const GreyImage tall{1, 8, std::vector<std::uint8_t>(8, 0)};
    const struct {
        int width;
        Failure code;
    } cases[] = {{0, Failure::kHalftoneBadWidth},
                 {-3, Failure::kHalftoneBadWidth},
                 {65536, Failure::kHalftoneBadWidth},
                 {65535, Failure::kHalftoneTooLarge}}; // 65535 x 524280 pixels
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(ResizeToWidth(tall, c.width).failure(), c.code);
    }
}

} // namespace
} // namespace lumisplit
