// QR codes as secret pictures: the code's geometry (quiet zone, whole-pixel
// modules), what a QR reader (zbar) reads back, and the refusals.

#include "secrets/QrPicture.h"

#include "support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace lumisplit::test {
namespace {

// Runs the reader's version query and takes a zero exit status as the reader being installed;
// without it only the geometry checks below run.
bool HaveZbar() {
    return RunCommand("zbarimg --version").exitCode == 0;
}

// What a QR reader finds in the picture, as the bytes it decodes. Enlarged
// first as a print would: readers miss codes of one pixel per module.
std::string ReadBack(const CBmpImage& picture, const TempDir& dir) {
    // Enlarges by 4 below 200 pixels wide, by 2 from 200 to 399 and not at all from 400: a
    // 29-pixel code gives 4 / (0 + 1) = 4, a 400-pixel one 4 / (2 + 1) = 1, and the outer max
    // keeps wider codes at 1 instead of 0.
    const int scale = std::max(1, 4 / std::max(1, picture.Width() / 200 + 1));
    CBmpImage large(picture.Height() * scale, picture.Width() * scale);
    for (int row = 0; row < large.Height(); ++row)
        for (int column = 0; column < large.Width(); ++column)
            large.SetPixelBW(row, column, picture.GetPixelBW(row / scale, column / scale) == 'b');
    const std::string path = dir.File("large.bmp");
    EXPECT_TRUE(large.Write(path));
    CommandResult read = RunCommand("zbarimg --raw -q '" + path + "'");
    // The reader ends its output with a newline; only that one is dropped, so line breaks inside
    // the text, as in AccentsOnLines, survive the comparison.
    if (!read.out.empty() && read.out.back() == '\n')
        read.out.pop_back();
    return read.out;
}

// Pixel (x, y) from the top-left.
bool Dark(const CBmpImage& picture, int x, int y) {
    // Rows are addressed from the bottom here, so y is flipped to count from the top.
    return picture.GetPixelBW(picture.Height() - 1 - y, x) == 'b';
}

// One code to draw: its text, correction level and module size, with the side its smallest version
// must have; Word's 9 bytes at M fit version 1, 17 + 4 + 8 = 29 modules.
struct CodeCase {
    const char* name;
    std::string text;
    QrCorrection correction;
    int modulePixels;
    int side; // modules, quiet zone included: 17 + 4 x version + 8
};

class QrPictureTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(QrPictureTest, IsTheSmallestCodeInWholeModulesAndReadsBack) {
    const CodeCase& c = GetParam();
    const Result<CBmpImage> made = MakeQrPicture({c.text, c.correction, c.modulePixels});
    ASSERT_TRUE(made) << made.fault().Text();
    const CBmpImage& picture = *made;
    const int px = c.modulePixels;
    // Both sides are whole modules: Coordinates at 2 pixels per module must be 33 × 2 = 66 pixels
    // each way.
    ASSERT_EQ(picture.Width(), c.side * px);
    ASSERT_EQ(picture.Height(), c.side * px);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const int row = y / px, column = x / px;
            // A module within kQrQuietModules of any edge belongs to the quiet zone and must be
            // light in every pixel.
            const bool quiet = row < kQrQuietModules || column < kQrQuietModules ||
                               row >= c.side - kQrQuietModules ||
                               column >= c.side - kQrQuietModules;
            if (quiet)
                ASSERT_FALSE(Dark(picture, x, y)) << x << "," << y;
            else // every pixel of a module as its top-left one
                ASSERT_EQ(Dark(picture, x, y), Dark(picture, column * px, row * px))
                    << x << "," << y;
        }
    // The finder pattern's dark corner, where every code has one.
    EXPECT_TRUE(Dark(picture, kQrQuietModules * px, kQrQuietModules * px));

    if (!HaveZbar())
        GTEST_SKIP() << "zbarimg not found (Debian package zbar-tools)";
    TempDir dir;
    // The decoded bytes must equal the text as given, UTF-8 accents and line breaks included.
    EXPECT_EQ(ReadBack(picture, dir), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, QrPictureTest,
    ::testing::Values(
        CodeCase{"Word", "Lumisplit", QrCorrection::kM, 1, 21 + 8},
        CodeCase{"Coordinates", "N 52° 31.123 E 013° 24.456", QrCorrection::kL, 2, 25 + 8},
        CodeCase{"AccentsOnLines", "Señal:\nla cañada\nÁ é ü", QrCorrection::kH, 3, 33 + 8},
        CodeCase{"LargestAtM", std::string(2331, 'x'), QrCorrection::kM, 1, 177 + 8}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    QrRequest request;
    Fault fault;
};

TEST(QrPicture, RefusesWhatCannotBeACode) {
    // 2332 is one past the 2331 bytes LargestAtM fits; the particulars are the length, the level's
    // letter and its capacity, and module sizes must lie from 1 to 64.
    for (const RefusalCase& c :
         {RefusalCase{"empty", {"", QrCorrection::kM, 1}, {Failure::kQrEmpty, {}}},
          RefusalCase{"past M's capacity",
                      {std::string(2332, 'x'), QrCorrection::kM, 1},
                      {Failure::kQrTooLong, {"2332", "M", "2331"}}},
          RefusalCase{"past H's capacity",
                      {std::string(3000, 'x'), QrCorrection::kH, 1},
                      {Failure::kQrTooLong, {"3000", "H", "1273"}}},
          RefusalCase{"no pixel per module",
                      {"x", QrCorrection::kM, 0},
                      {Failure::kQrModulePixels, {"0", "64"}}},
          RefusalCase{"too many pixels per module",
                      {"x", QrCorrection::kM, 65},
                      {Failure::kQrModulePixels, {"65", "64"}}}}) {
        SCOPED_TRACE(c.name);
        const Result<CBmpImage> made = MakeQrPicture(c.request);
        ASSERT_FALSE(made);
        EXPECT_EQ(made.fault(), c.fault);
    }
}

// Tokens are read whatever their case, each giving back its upper-case letter; empty, unknown,
// two-letter and digit tokens give nothing.
TEST(QrPicture, CorrectionLevelsByTheirLetters) {
    for (const char* token : {"L", "m", "Q", "h"})
        EXPECT_EQ(QrCorrectionLetter(*QrCorrectionFromToken(token)),
                  std::toupper(static_cast<unsigned char>(token[0])));
    for (const char* token : {"", "X", "LM", "7"})
        EXPECT_FALSE(QrCorrectionFromToken(token)) << token;
}

} // namespace
} // namespace lumisplit::test
