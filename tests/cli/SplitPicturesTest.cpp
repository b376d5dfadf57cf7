// split and stack with pictures of other formats: secrets and covers converted
// as bw converts them, shares and results written as 1-bit PNG.

#include "imaging/BmpImage.h"
#include "support/PictureFixtures.h"
#include "support/TestSupport.h"

#include <QImageReader>
#include <filesystem>
#include <gtest/gtest.h>

namespace lumisplit::test {
namespace {

// The secret is 24 x 16 pixels. Its grey ramp runs x * 10 from 0 to 230 along each row, so the
// dithering has a range of tones to work on.
constexpr int kWidth = 24, kHeight = 16;

class CliSplitPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Grayscale8 stores one byte per pixel, so scanLine(y)[x] writes the grey of pixel (x, y)
        // directly.
        QImage ramp(kWidth, kHeight, QImage::Format_Grayscale8);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ramp.scanLine(y)[x] = static_cast<uchar>(x * 10);
        WritePicture(ramp, dir.File("ramp.png"), "png");
        // The same ramp saved as an RGB32 JPEG, used as a cover in another format.
        WritePicture(ramp.convertToFormat(QImage::Format_RGB32), dir.File("cover.jpg"), "jpeg");
    }
    // Run without changing folder, so every path is given in full through In, which quotes it for
    // the shell.
    CommandResult Cli(const std::string& arguments) {
        return RunCommand(std::string(LUMISPLIT_CLI) + " " + arguments);
    }
    std::string In(const std::string& name) const { return "'" + dir.File(name) + "'"; }

    TempDir dir;
};

TEST_F(CliSplitPicturesTest, PngSharesOfAConvertedSecretStackToIt) {
    CommandResult result =
        Cli("split " + In("ramp.png") + " --scheme 2-2 --dither ordered --format png --seed 3 -o " +
            In("shares"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The exact stdout: each share path on its own line, then the pixel expansion and contrast
    // line, with nothing else.
    EXPECT_EQ(result.out, dir.File("shares/capa1.png") + "\n" + dir.File("shares/capa2.png") +
                              "\nm = 2, contrast 1/2 (classic construction)\n");
    EXPECT_NE(result.err.find("ramp.png: ordered dithering"), std::string::npos) << result.err;

    result = Cli("stack " + In("shares/capa1.png") + " " + In("shares/capa2.png") +
                 " --format png -o " + In("stacked.png"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // bw with the same dithering gives the black-and-white secret that the split worked from,
    // which is the reference for the stacked picture.
    ASSERT_EQ(Cli("bw " + In("ramp.png") + " --dither ordered -o " + In("bw.bmp")).exitCode, 0);
    CBmpImage secret;
    ASSERT_TRUE(secret.Read(dir.File("bw.bmp")));
    const QImage stacked = QImageReader(QString::fromStdString(dir.File("stacked.png"))).read();
    // A 1-bit result as wide as the secret, so the default method did not expand the shares.
    ASSERT_EQ(stacked.depth(), 1);
    ASSERT_EQ(stacked.width(), kWidth);
    // Black secret pixels stack to black; white ones to black or white at random.
    int whiteSeen = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // BMP rows count from the bottom, so row kHeight - 1 - y matches row y of the PNG,
            // which counts from the top.
            const bool black = secret.GetPixelBW(kHeight - 1 - y, x) == 'b';
            const bool stackedBlack = qGray(stacked.pixel(x, y)) == 0;
            // Black in the secret must stack to black; white in the secret may come out either
            // way.
            EXPECT_TRUE(!black || stackedBlack) << x << "," << y;
            whiteSeen += !stackedBlack;
        }
    // At least one white pixel must appear, so a stack that is black everywhere cannot pass the
    // loop above.
    EXPECT_GT(whiteSeen, 0);
}

// Two covers in different formats, converted with their own --cover-dither option rather than the
// secret's; stderr names the dithering used for the JPEG.
TEST_F(CliSplitPicturesTest, CoversOfAnyFormatAreConvertedWithTheirOwnOptions) {
    const CommandResult result =
        Cli("split " + In("ramp.png") + " --scheme 2-2 --method extended-size --cover " +
            In("cover.jpg") + " --cover " + In("ramp.png") + " --cover-dither blue-noise -o " +
            In("ext"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("cover.jpg: blue-noise dithering"), std::string::npos) << result.err;
    EXPECT_TRUE(std::filesystem::exists(dir.File("ext/capa2.bmp")));
}

TEST_F(CliSplitPicturesTest, RefusalsWriteNoShares) {
    const std::vector<unsigned char> png = ReadFileBytes(dir.File("ramp.png"));
    // The first 60 bytes of a valid PNG make a file that cannot be read, which is expected to give
    // exit 1. The remaining cases misuse options and are expected to give exit 2.
    WriteFileBytes(dir.File("cut.png"), {png.begin(), png.begin() + 60});
    const struct {
        std::string arguments;
        int exitCode;
    } cases[] = {
        {In("cut.png") + " --scheme 2-2", 1},
        {In("ramp.png") + " --scheme 2-2 --width 0", 2},
        {In("ramp.png") + " --scheme 2-2 --cover-dither jarvis", 2},
        {In("ramp.png") + " --scheme 2-2 --format gif", 2},
        {In("ramp.png") + " --scheme 2-2 --threshold 50 --dither jarvis", 2},
    };
    // SCOPED_TRACE adds the arguments to any failure inside the loop, so it is clear which case
    // failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandResult result = Cli("split " + c.arguments + " -o " + In("none"));
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("none")));
    }
}

} // namespace
} // namespace lumisplit::test
