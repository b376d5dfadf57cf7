// Sizes and papers as typed, and the PNG resolution record.

#include "print/Units.h"

#include "print/PngDensity.h"
#include "print/SetId.h"
#include "random/RandomSource.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace lumisplit::print {
namespace {

// A length as typed and, when valid, its size in dots at 600 dpi; refused cases leave dotsAt600 at
// 0, and it is never checked for them.
struct LengthCase {
    const char* text;
    bool valid;
    double dotsAt600;
};

class ParseLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ParseLengthTest, ReadsNumberAndUnit) {
    const std::optional<Length> length = ParseLength(GetParam().text);
    ASSERT_EQ(length.has_value(), GetParam().valid);
    if (length) {
        // For example, 0.5mm gives 0.5 / 25.4 × 600 ≈ 11.81 dots, and 0.02IN gives 12.
        EXPECT_NEAR(length->Dots(600), GetParam().dotsAt600, 1e-9);
    }
}

// The refused texts show that a unit must follow the number with no space, that cm is not a unit
// here, and that negative, exponent, infinite and empty texts are refused; "IN" shows that
// capitals are read.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseLengthTest,
    ::testing::Values(LengthCase{"0.5mm", true, 0.5 / 25.4 * 600}, LengthCase{"1in", true, 600},
                      LengthCase{"0.02IN", true, 12}, LengthCase{"3dots", true, 3},
                      LengthCase{"1dot", true, 1}, LengthCase{"0mm", true, 0},
                      LengthCase{"2", false, 0}, LengthCase{"2cm", false, 0},
                      LengthCase{"mm", false, 0}, LengthCase{"-1mm", false, 0},
                      LengthCase{"0.5 mm", false, 0}, LengthCase{"1e3mm", false, 0},
                      LengthCase{"infmm", false, 0}, LengthCase{"", false, 0}));

TEST(ParsePaperTest, NamedAndMeasuredPapers) {
    EXPECT_EQ(ParsePaper("A4")->widthMm, 210);
    EXPECT_EQ(ParsePaper("a4")->heightMm, 297);
    EXPECT_FALSE(ParsePaper("a4")->inches);
    EXPECT_NEAR(ParsePaper("Letter")->widthMm, 215.9, 1e-9);
    EXPECT_TRUE(ParsePaper("letter")->inches);
    const std::optional<Paper> custom = ParsePaper("100x150.5mm");
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->widthMm, 100);
    EXPECT_EQ(custom->heightMm, 150.5);
    // A measured paper's name puts a space before its unit.
    EXPECT_EQ(custom->name, "100x150.5 mm");
    // a5 is not among the named papers. A measured paper needs the mm unit, two positive sizes and
    // sides below 5001 mm.
    for (const char* bad : {"a5", "100x150", "100x0mm", "x150mm", "100x150in", "5001x100mm", ""})
        EXPECT_FALSE(ParsePaper(bad)) << bad;
}

TEST(FormatTest, MillimetresAtMostThreeDecimals) {
    EXPECT_EQ(FormatMillimetres(0.508), "0.508 mm");
    EXPECT_EQ(FormatMillimetres(50), "50 mm");
    // 0.0423333 is rounded to three decimals, and 50 shows that no trailing zeros are written.
    EXPECT_EQ(FormatMillimetres(0.0423333), "0.042 mm");
}

TEST(PngDensityTest, RecordsTheResolutionBeforeThePixels) {
    // The smallest PNG cairo would write: signature, IHDR, IDAT, IEND (contents unchecked).
    std::string png("\x89PNG\r\n\x1a\n", 8);
    png += std::string("\0\0\0\x0dIHDR", 8) + std::string(13, '\1') + "crc!";
    png += std::string("\0\0\0\0IDAT", 8) + "crc!";
    png += std::string("\0\0\0\0IEND", 8) + "crc!";
    // Without a pHYs chunk there is no density to read.
    EXPECT_FALSE(DensityOf(png));
    for (const int dpi : {72, 300, 600, 1200, 2400}) {
        const std::optional<std::string> recorded = WithDensity(png, dpi);
        ASSERT_TRUE(recorded);
        EXPECT_EQ(DensityOf(*recorded), dpi);
        // pHYs has to come before the image data, so the chunk is inserted ahead of the first
        // IDAT.
        EXPECT_LT(recorded->find("pHYs"), recorded->find("IDAT"));
    }
    // Bytes that are not a PNG give no result instead of a changed copy.
    EXPECT_FALSE(WithDensity("not a png", 600));
}

TEST(SetIdTest, EightHexDigitsDifferentForAnotherRun) {
    SeededRandom random(1);
    std::set<std::string> ids;
    for (int i = 0; i < 50; ++i) {
        const std::string id = NewSetId(random);
        // Nine characters: four hex digits, a hyphen at index 4, and four more hex digits.
        ASSERT_EQ(id.size(), 9u);
        EXPECT_EQ(id[4], '-');
        // Only uppercase hex is accepted, so a lowercase digit fails.
        EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << id;
        ids.insert(id);
    }
    // Fifty draws from one seed must give fifty distinct ids.
    EXPECT_EQ(ids.size(), 50u);
}

} // namespace
} // namespace lumisplit::print
