// Thresholds cut exactly where they say, Otsu's cut is the best split of the
// histogram, and auto tells two-tone pictures from pictures of many tones.

#include "halftone/Threshold.h"

#include "halftone/Halftone.h"

#include <gtest/gtest.h>
#include <random>

namespace lumisplit {
namespace {

// One row with each level once, so a pixel's index is its level.
GreyImage AllLevels() {
    GreyImage picture{256, 1, std::vector<std::uint8_t>(256)};
    for (int level = 0; level < 256; ++level)
        picture.levels[level] = static_cast<std::uint8_t>(level);
    return picture;
}

// EXPECT_TRUE records a failed conversion but lets the test go on; a default BwResult is returned
// instead.
BwResult Convert(const GreyImage& picture, BwOptions options) {
    Result<BwResult> result = ConvertToBw(picture, options);
    EXPECT_TRUE(result);
    return result ? std::move(*result) : BwResult{};
}

TEST(ThresholdTest, APercentBlackensExactlyTheLevelsBelowIt) {
    for (const int percent : {0, 1, 37, 50, 99, 100}) {
        SCOPED_TRACE(percent);
        const BwResult result =
            Convert(AllLevels(), {.method = BwMethod::kThreshold, .thresholdPercent = percent});
        // Integer comparison with no rounding: for 37%, 37 x 255 = 9435, so level 94 (9400) is
        // black and level 95 (9500) is not; 0% blackens no level, and 100% every level but 255.
        for (int level = 0; level < 256; ++level)
            EXPECT_EQ(result.image.black[level], level * 100 < percent * 255) << level;
    }
}

// Otsu's cut by its definition: the cut of least within-class variance.
int BruteForceOtsu(const std::vector<std::uint8_t>& levels) {
    // For each cut, the pixels below it form one class and the rest the other; squares -
    // sum²/count is a class's count times its variance, and the sum over both classes is what is
    // minimized.
    int best = -1;
    double bestSpread = 0;
    for (int cut = 1; cut < 256; ++cut) {
        double spread = 0;
        for (const bool below : {true, false}) {
            double count = 0, sum = 0, squares = 0;
            for (const std::uint8_t level : levels)
                if ((level < cut) == below) {
                    ++count;
                    sum += level;
                    squares += static_cast<double>(level) * level;
                }
            if (count > 0)
                spread += squares - sum * sum / count;
        }
        // Only a spread smaller by more than 1e-6 replaces the best, so among equal splits the
        // lowest cut wins.
        if (best < 0 || spread < bestSpread - 1e-6) {
            best = cut;
            bestSpread = spread;
        }
    }
    return best;
}

TEST(ThresholdTest, OtsuCutIsTheSplitOfLeastSpread) {
    // A fixed seed gives the same noisy picture and the same expected cut on every run.
    std::mt19937 generator(7);
    for (const auto& [dark, light] : {std::pair{40, 200}, std::pair{90, 140}, std::pair{5, 60}}) {
        SCOPED_TRACE(dark);
        std::normal_distribution<double> darkNoise(dark, 12), lightNoise(light, 20);
        GreyImage picture{50, 40, {}};
        for (int i = 0; i < picture.width * picture.height; ++i) {
            // One pixel in three is dark; values are clamped to 0..255 before the cast truncates
            // them.
            const double value = i % 3 == 0 ? darkNoise(generator) : lightNoise(generator);
            picture.levels.push_back(static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0)));
        }
        // Checked in two ways: OtsuCut must match the definition, and the conversion must report
        // that cut and blacken exactly the levels below it.
        const int cut = OtsuCut(picture);
        EXPECT_EQ(cut, BruteForceOtsu(picture.levels));
        const BwResult result = Convert(picture, {.method = BwMethod::kOtsu});
        EXPECT_EQ(result.cut, cut);
        for (std::size_t i = 0; i < picture.levels.size(); ++i)
            ASSERT_EQ(result.image.black[i], picture.levels[i] < cut) << i;
    }
}

// Two tones with a thin fringe of in-between levels, as anti-aliased text has.
GreyImage Lettering() {
    // A 235 background with a stroke of level 20, four columns wide (x 8 to 11) and 20 rows high,
    // plus one fringe column of 128.
    GreyImage picture{40, 40, std::vector<std::uint8_t>(1600, 235)};
    for (int y = 10; y < 30; ++y)
        for (int x = 8; x < 12; ++x)
            picture.Row(y)[x] = 20;
    for (int y = 10; y < 30; ++y)
        picture.Row(y)[12] = 128; // the fringe
    return picture;
}

GreyImage Ramp() {
    GreyImage picture{256, 8, {}};
    for (int y = 0; y < 8; ++y)
        for (int level = 0; level < 256; ++level)
            picture.levels.push_back(static_cast<std::uint8_t>(level));
    return picture;
}

TEST(ThresholdTest, AutoThresholdsTwoTonesAndDithersTheRest) {
    const struct {
        const char* name;
        GreyImage picture;
        BwMethod chosen;
    } cases[] = {
        {"lettering", Lettering(), BwMethod::kOtsu},
        {"ramp", Ramp(), BwMethod::kFloydSteinberg},
        {"one level", GreyImage{3, 3, std::vector<std::uint8_t>(9, 90)}, BwMethod::kOtsu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Default options leave the choice to auto; a picture of a single level counts as
        // two-tone.
        EXPECT_EQ(Convert(c.picture, {}).method, c.chosen);
    }
}

TEST(ThresholdTest, InvertSwapsBlackAndWhite) {
    for (const BwMethod method : {BwMethod::kThreshold, BwMethod::kFloydSteinberg}) {
        const BwResult plain = Convert(Ramp(), {.method = method});
        const BwResult inverted = Convert(Ramp(), {.method = method, .invert = true});
        // Every pixel must differ, for a threshold and for a dither alike.
        for (std::size_t i = 0; i < plain.image.black.size(); ++i)
            ASSERT_NE(plain.image.black[i], inverted.image.black[i]) << i;
    }
}

} // namespace
} // namespace lumisplit
