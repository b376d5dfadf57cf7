// Pictures of every format come in as the grey levels they show: depths,
// palettes, transparency, EXIF orientation; damaged, foreign and oversized
// files are refused before their pixels cost memory.

#include "formats/PictureFile.h"
#include "support/PictureFixtures.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QColor>
#include <QImageWriter>
#include <functional>
#include <gtest/gtest.h>

namespace lumisplit::test {
namespace {

// Checks ReadGreyPicture across formats and depths. Each Fixture's make builds a small QImage,
// WritePicture stores it in the named format, and the grey levels read back are compared with the
// expected ones within the fixture's tolerance. GIF and an EXIF-rotated JPEG are checked from
// prepared bytes. Damaged, unknown, oversized and missing files must each fail with their own
// Failure code and a message naming the file.
struct Fixture {
    const char* name;
    // Qt writer format name, also used as the file extension.
    const char* format;
    // Builds the picture written for this case.
    std::function<QImage()> make;
    std::vector<std::uint8_t> expected; // grey levels, row by row
    int tolerance;                      // colours go through linear light and back
};

constexpr int kW = 4, kH = 2;
// Two rows of four levels; the 8-bit fixtures, and the 16-bit ones scaled from them, all read back
// as these.
const std::vector<std::uint8_t> kLevels = {0, 85, 170, 255, 30, 60, 200, 240};

QImage Grey8() {
    return GreyPicture(kW, kH, kLevels);
}

QImage Grey16() {
    QImage image(kW, kH, QImage::Format_Grayscale16);
    // Multiplying by 257 maps 0..255 onto 0..65535 exactly (85 becomes 21845), so reading back to
    // 8 bits must return kLevels with no tolerance.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            reinterpret_cast<quint16*>(image.scanLine(y))[x] =
                static_cast<quint16>(kLevels[y * kW + x] * 257);
    return image;
}

QImage OneBit() {
    QImage image(kW, kH, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Index (x + y) % 2 alternates black 0 and white 1, giving rows 0 255 0 255 and 255 0 255 0,
    // the checker expected below.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            image.setPixel(x, y, (x + y) % 2);
    return image;
}

const QList<QRgb> kColours = {qRgb(255, 0, 0),     qRgb(0, 255, 0),     qRgb(0, 0, 255),
                              qRgb(100, 100, 100), qRgb(255, 255, 255), qRgb(10, 200, 90),
                              qRgb(0, 0, 0),       qRgb(250, 128, 5)};

QImage Palette() {
    QImage image(kW, kH, QImage::Format_Indexed8);
    // Pixel i takes entry i of kColours, so the expected levels are the palette's own levels in
    // order.
    image.setColorTable(kColours);
    for (int i = 0; i < kW * kH; ++i)
        image.setPixel(i % kW, i / kW, static_cast<uint>(i));
    return image;
}

std::vector<std::uint8_t> PaletteLevels() {
    std::vector<std::uint8_t> levels;
    for (const QRgb c : kColours)
        levels.push_back(LuminanceLevel(qRed(c), qGreen(c), qBlue(c)));
    return levels;
}

// Grey levels with alphas from opaque to clear.
const std::vector<int> kAlphas = {255, 128, 0, 64, 255, 200, 30, 1};

QImage Translucent() {
    QImage image(kW, kH, QImage::Format_ARGB32);
    for (int i = 0; i < kW * kH; ++i)
        image.setPixel(i % kW, i / kW, qRgba(kLevels[i], kLevels[i], kLevels[i], kAlphas[i]));
    return image;
}

std::vector<std::uint8_t> OverWhite() {
    std::vector<std::uint8_t> levels;
    // Composites over white as level * alpha / 255 + (255 - alpha); pixel 1 gives 85 * 128 / 255 +
    // 127 = 169.7, rounded to 170, and the clear pixel 2 gives 255.
    for (int i = 0; i < kW * kH; ++i)
        levels.push_back(static_cast<std::uint8_t>(
            std::lround(kLevels[i] * kAlphas[i] / 255.0 + (255 - kAlphas[i]))));
    return levels;
}

// 16 bits a channel, opaque.
QImage Deep() {
    QImage image(kW, kH, QImage::Format_RGBA64);
    for (int i = 0; i < kW * kH; ++i) {
        const quint16 v = static_cast<quint16>(kLevels[i] * 257);
        // fromRgba64 with no alpha given is opaque, so this differs from Grey16 only in having
        // three channels.
        image.setPixelColor(i % kW, i / kW, QColor::fromRgba64(v, v, v));
    }
    return image;
}

QImage Colour() {
    // Three equal channels of the same levels, for the WebP case.
    return Grey8().convertToFormat(QImage::Format_RGB32);
}

TEST(ReadPictureTest, EveryFormatAndDepthReadsAsItsGreyLevels) {
    const std::vector<std::uint8_t> checker = {0, 255, 0, 255, 255, 0, 255, 0};
    const Fixture fixtures[] = {
        {"png 8-bit grey", "png", Grey8, kLevels, 0},
        {"png 16-bit grey", "png", Grey16, kLevels, 0},
        {"png 1-bit", "png", OneBit, checker, 0},
        {"png palette", "png", Palette, PaletteLevels(), 1},
        {"png rgba", "png", Translucent, OverWhite(), 1},
        {"png 16-bit rgb", "png", Deep, kLevels, 0},
        {"tiff", "tiff", Grey8, kLevels, 0},
        {"webp", "webp", Colour, kLevels, 0},
    };
    TempDir dir;
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        const std::string path = dir.File(std::string(f.name) + "." + f.format);
        WritePicture(f.make(), path, f.format);
        const Result<GreyImage> grey = ReadGreyPicture(path);
        // An ASSERT inside the loop ends the whole test, so a failed fixture hides the ones after
        // it; SCOPED_TRACE names which one failed.
        ASSERT_TRUE(grey);
        ASSERT_EQ(grey->width, kW);
        ASSERT_EQ(grey->height, kH);
        for (int i = 0; i < kW * kH; ++i)
            EXPECT_NEAR(grey->levels[i], f.expected[i], f.tolerance) << "pixel " << i;
    }
}

TEST(ReadPictureTest, GifReadsAsItsGreyLevels) {
    // Made with ImageMagick from a 4 x 2 grey map of exactly these levels.
    const Result<GreyImage> grey =
        ReadGreyPicture(std::string(LUMISPLIT_FORMATS_DATA) + "/grey4x2.gif");
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->width, kW);
    // Comparing whole vectors also checks that exactly eight levels, two rows of four, were read.
    EXPECT_EQ(grey->levels, kLevels);
}

std::vector<unsigned char> Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    // The picture is encoded in memory so its bytes can be altered before they reach disk.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image));
    return {bytes.begin(), bytes.end()};
}

TEST(ReadPictureTest, JpegStandsAsItsExifOrientationSays) {
    // 16 x 8, black left half; rotated a quarter turn clockwise it stands
    // 8 x 16 with the black half on top.
    QImage stored(16, 8, QImage::Format_Grayscale8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            stored.scanLine(y)[x] = x < 8 ? 0 : 255;
    TempDir dir;
    WriteFileBytes(dir.File("turned.jpg"), WithExifRotation(Encoded(stored, "jpeg")));
    const Result<GreyImage> grey = ReadGreyPicture(dir.File("turned.jpg"));
    ASSERT_TRUE(grey);
    ASSERT_EQ(grey->width, 8);
    ASSERT_EQ(grey->height, 16);
    // Rows 1 and 14 and columns 1 and 6 stay clear of the black-white edge between rows 7 and 8,
    // and the wide 64 and 192 bounds allow for JPEG's lossy coding.
    for (const int x : {1, 6}) {
        EXPECT_LT(grey->Row(1)[x], 64);
        EXPECT_GT(grey->Row(14)[x], 192);
    }
}

TEST(ReadPictureTest, RefusesDamagedForeignAndOversizedFilesNamingThem) {
    const std::vector<unsigned char> png =
        Encoded(GreyPicture(64, 64, ScatteredLevels(64, 64, 3)), "png");
    const std::vector<unsigned char> jpeg =
        Encoded(GreyPicture(64, 64, ScatteredLevels(64, 64, 4)), "jpeg");
    const std::string text = "these are words, not pixels\n";
    // A Photoshop header: a picture, but of a format not read here.
    const std::vector<unsigned char> psd = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0,
                                            0,   3,   0,   0,   0, 8, 0, 0, 0, 8, 0, 8};
    // Half of a valid file keeps a readable header but ends early; the bomb case keeps a valid
    // PNG's bytes while its header claims 100000 x 100000, so it must be refused from the header
    // alone.
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        Failure code;
    } cases[] = {
        {"cut.png",
         {png.begin(), png.begin() + static_cast<long>(png.size() / 2)},
         Failure::kPictureCutShort},
        {"cut.jpg",
         {jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)},
         Failure::kPictureCutShort},
        {"bomb.png", WithPngSize(png, 100000, 100000), Failure::kPictureTooLarge},
        {"words.png", {text.begin(), text.end()}, Failure::kPictureUnsupported},
        {"layers.psd", psd, Failure::kPictureUnsupported},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dir.File(c.name), c.bytes);
        const Result<GreyImage> grey = ReadGreyPicture(dir.File(c.name));
        ASSERT_EQ(grey.failure(), c.code);
        const std::string message = grey.fault().Text();
        // Each message must name the file it refused.
        EXPECT_NE(message.find(c.name), std::string::npos) << message;
    }
    // A path never written gets its own code, kPictureCannotOpen, distinct from every decoding
    // failure above.
    EXPECT_EQ(ReadGreyPicture(dir.File("missing.png")).failure(), Failure::kPictureCannotOpen);
}

} // namespace
} // namespace lumisplit::test
