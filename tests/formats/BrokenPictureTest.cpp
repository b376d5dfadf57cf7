// Pictures cut short or garbled are refused in every format, whatever the
// decoder would have made of them; the memory a picture takes is counted
// before it is decoded; oriented pictures come out upright without a copy.

#include "base/Limits.h"
#include "formats/PictureFile.h"
#include "support/PictureFixtures.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <chrono>
#include <gtest/gtest.h>

namespace lumisplit::test {
namespace {

constexpr int kW = 160, kH = 120;

std::vector<unsigned char> Encoded(const QImage& image, const char* format,
                                   QImageIOHandler::Transformations turn = {}) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (std::string(format) == "tiff")
        writer.setCompression(1); // LZW, whose codes can be garbled
    if (std::string(format) == "webp")
        writer.setQuality(100);
    writer.setTransformation(turn);
    EXPECT_TRUE(writer.write(image)) << format;
    return {bytes.begin(), bytes.end()};
}

// One picture in each format, written here.
std::vector<std::pair<std::string, std::vector<unsigned char>>> EveryFormat(const TempDir& dir) {
    const std::vector<std::uint8_t> levels = ScatteredLevels(kW, kH, 21);
    const QImage grey = GreyPicture(kW, kH, levels);
    WriteGreyGif(kW, kH, levels, dir.File("whole.gif"));
    return {
        {"png", Encoded(grey, "png")},
        {"jpg", Encoded(grey, "jpeg")},
        {"tif", Encoded(grey, "tiff")},
        {"bmp", Encoded(grey.convertToFormat(QImage::Format_RGB32), "bmp")},
        {"webp", Encoded(grey.convertToFormat(QImage::Format_RGB32), "webp")},
        {"gif", ReadFileBytes(dir.File("whole.gif"))},
    };
}

TEST(BrokenPictureTest, EveryFormatWholeIsReadAndCutShortIsRefused) {
    TempDir dir;
    for (const auto& [extension, bytes] : EveryFormat(dir)) {
        SCOPED_TRACE(extension);
        const std::string whole = dir.File("whole." + extension);
        WriteFileBytes(whole, bytes);
        const Result<GreyImage> read = ReadGreyPicture(whole);
        ASSERT_TRUE(read) << read.fault().Text();
        EXPECT_EQ(read->width, kW);
        EXPECT_EQ(read->height, kH);
        // From just past the header to the last bytes of the picture data.
        for (const double part : {0.02, 0.1, 0.5, 0.9, 0.98}) {
            const auto length = static_cast<long>(bytes.size() * part);
            SCOPED_TRACE(length);
            const std::string name = "cut." + extension;
            WriteFileBytes(dir.File(name), {bytes.begin(), bytes.begin() + length});
            const Result<GreyImage> cut = ReadGreyPicture(dir.File(name));
            ASSERT_EQ(cut.failure(), Failure::kPictureCutShort)
                << (cut ? "accepted" : cut.fault().Text());
            EXPECT_NE(cut.fault().Text().find(dir.File(name)), std::string::npos);
        }
    }
}

TEST(BrokenPictureTest, GarbledCompressedDataIsRefused) {
    // Formats whose data is compressed or checked; raw BMP rows and
    // uncompressed TIFF strips hold any bytes as pixels.
    TempDir dir;
    for (const auto& [extension, bytes] : EveryFormat(dir)) {
        if (extension == "bmp" || extension == "webp" || extension == "jpg")
            continue;
        SCOPED_TRACE(extension);
        std::vector<unsigned char> garbled = bytes;
        for (std::size_t i = garbled.size() / 3; i < garbled.size() * 2 / 3; ++i)
            garbled[i] = static_cast<unsigned char>(i * 151 + 7);
        const std::string name = dir.File("garbled." + extension);
        WriteFileBytes(name, garbled);
        const Result<GreyImage> read = ReadGreyPicture(name);
        ASSERT_EQ(read.failure(), Failure::kPictureCorrupt)
            << (read ? "accepted" : read.fault().Text());
        EXPECT_NE(read.fault().Text().find(name), std::string::npos);
    }
}

TEST(BrokenPictureTest, ReadsFromMemoryAsFromAFile) {
    TempDir dir;
    for (const auto& [extension, bytes] : EveryFormat(dir)) {
        SCOPED_TRACE(extension);
        const Result<GreyImage> whole = ReadGreyPictureBytes(bytes, "held." + extension);
        ASSERT_TRUE(whole) << whole.fault().Text();
        EXPECT_EQ(whole->width, kW);
        const std::vector<unsigned char> half(bytes.begin(),
                                              bytes.begin() + static_cast<long>(bytes.size() / 2));
        const Result<GreyImage> cut = ReadGreyPictureBytes(half, "held." + extension);
        ASSERT_EQ(cut.failure(), Failure::kPictureCutShort);
        EXPECT_NE(cut.fault().Text().find("held." + extension), std::string::npos);
    }
}

// Turned as Qt itself turns it, and one turn worked out by hand: a stored row
// becomes a column, the first row the rightmost.
TEST(BrokenPictureTest, OrientedTiffComesOutUpright) {
    constexpr int w = 5, h = 3;
    std::vector<std::uint8_t> levels(w * h);
    for (int i = 0; i < w * h; ++i)
        levels[i] = static_cast<std::uint8_t>(i * 17);
    const QImage stored = GreyPicture(w, h, levels);
    TempDir dir;
    for (int turn = 0; turn < 8; ++turn) {
        SCOPED_TRACE(turn);
        const auto transformation = static_cast<QImageIOHandler::Transformations>(turn);
        const std::string name = dir.File("turned.tif");
        WriteFileBytes(name, Encoded(stored, "tiff", transformation));
        QImageReader reference(QString::fromStdString(name));
        reference.setAutoTransform(true);
        const QImage upright = reference.read().convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(upright.isNull());
        const Result<GreyImage> grey = ReadGreyPicture(name);
        ASSERT_TRUE(grey) << grey.fault().Text();
        ASSERT_EQ(grey->width, upright.width());
        ASSERT_EQ(grey->height, upright.height());
        for (int y = 0; y < grey->height; ++y)
            for (int x = 0; x < grey->width; ++x)
                EXPECT_EQ(grey->Row(y)[x], upright.constScanLine(y)[x]) << x << "," << y;
        if (transformation == QImageIOHandler::TransformationRotate90) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    EXPECT_EQ(grey->Row(x)[h - 1 - y], levels[y * w + x]) << x << "," << y;
        }
    }
}

// A small file whose header claims a large picture: refused on the bytes it
// would take, before any is decoded.
TEST(BrokenPictureTest, DecodingBudgetCountsTheDecodersImageAndTheGreyLevels) {
    QImage deep(8, 8, QImage::Format_RGBA64);
    deep.fill(QColor(10, 200, 90));
    QImage grey16(8, 8, QImage::Format_Grayscale16);
    grey16.fill(1000);
    const auto rotated = QImageIOHandler::TransformationRotate90;
    TempDir dir;
    // 16384 x 16384 at 8 bytes a pixel and one grey byte: 2304 MiB.
    const std::string name = dir.File("deep.tif");
    WriteFileBytes(name, WithTiffSize(Encoded(deep, "tiff", rotated), 16384, 16384));
    const auto start = std::chrono::steady_clock::now();
    const Result<GreyImage> refused = ReadGreyPicture(name);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_EQ(refused.failure(), Failure::kPictureOverBudget);
    EXPECT_EQ(refused.fault().particulars,
              (std::vector<std::string>{name, "16384", "16384", "2304", "2048"}));
    // Within the budget (16-bit grey: 768 MiB), the cut data is what refuses it.
    const std::string within = dir.File("grey16.tif");
    WriteFileBytes(within, WithTiffSize(Encoded(grey16, "tiff", rotated), 16384, 16384));
    const Result<GreyImage> read = ReadGreyPicture(within);
    ASSERT_FALSE(read);
    EXPECT_NE(read.failure(), Failure::kPictureOverBudget);
    EXPECT_NE(read.failure(), Failure::kPictureTooLarge);
}

} // namespace
} // namespace lumisplit::test
