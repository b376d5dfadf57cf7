/*
 * Builds the picture files and byte variants the tests read. Qt writes PNG, JPEG, TIFF and WebP,
 * and giflib writes GIF. The With* helpers take bytes already written and patch header fields in
 * place: size, orientation, and the PNG checksum. ScatteredLevels and GreyPicture give the writers
 * the same levels a test later compares against. SrgbToLinear, LuminanceLevel and kBayer8 give
 * expected values worked out apart from the code under test. The writers report failure through
 * gtest assertions, which fail the test but return only from the helper.
 */
#include "support/PictureFixtures.h"

#include <QBuffer>
#include <QImageWriter>
#include <cmath>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <random>

namespace lumisplit::test {

void WritePicture(const QImage& image, const std::string& path, const char* format) {
    QImageWriter writer(QString::fromStdString(path), format);
    if (std::string(format) == "webp")
        writer.setQuality(100); // lossless
    // ASSERT_TRUE returns only from this helper; the calling test goes on unless it checks for a
    // fatal failure.
    ASSERT_TRUE(writer.write(image)) << path << ": " << writer.errorString().toStdString();
}

QImage GreyPicture(int width, int height, const std::vector<std::uint8_t>& levels) {
    QImage image(width, height, QImage::Format_Grayscale8);
    // Rows are filled through scanLine because a Grayscale8 row may be padded past width bytes;
    // levels must hold at least width x height entries, indexed y * width + x.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = levels[static_cast<std::size_t>(y) * width + x];
    return image;
}

std::vector<std::uint8_t> ScatteredLevels(int width, int height, unsigned seed) {
    std::mt19937 generator(seed);
    std::vector<std::uint8_t> levels(static_cast<std::size_t>(width) * height);
    for (std::uint8_t& level : levels)
        level = static_cast<std::uint8_t>(generator() & 0xFF);
    return levels;
}

void WriteGreyGif(int width, int height, const std::vector<std::uint8_t>& levels,
                  const std::string& path) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    ASSERT_NE(gif, nullptr) << path << ": " << GifErrorString(error);
    // Identity palette: index i is the grey (i, i, i), so each level is written as its own index.
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>(i),
                      static_cast<GifByteType>(i)};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    // Screen and image share the full width x height at origin 0, 0, not interlaced, with no local
    // colour map, so the global map above applies.
    bool written = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
                   EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (int y = 0; written && y < height; ++y) {
        std::copy_n(levels.begin() + static_cast<long>(y) * width, width, row.begin());
        written = EGifPutLine(gif, row.data(), width) == GIF_OK;
    }
    // Close is evaluated before `written`, so it runs even after an earlier failure and frees gif;
    // the map is freed only after that.
    written = EGifCloseFile(gif, &error) == GIF_OK && written;
    GifFreeMapObject(map);
    ASSERT_TRUE(written) << path;
}

std::vector<unsigned char> WithTiffSize(std::vector<unsigned char> tiff, std::uint32_t width,
                                        std::uint32_t height) {
    // Reads a little-endian value of 2 or 4 bytes; at() throws on an offset past the end of the
    // bytes.
    const auto get = [&tiff](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | tiff.at(at + static_cast<std::size_t>(i));
        return value;
    };
    const auto put = [&tiff](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            tiff.at(at + static_cast<std::size_t>(i)) =
                static_cast<unsigned char>(value >> (8 * i));
    };
    // A non-fatal check: the function goes on past it.
    EXPECT_EQ(get(0, 2), 0x4949u) << "little-endian TIFF expected";
    const std::size_t directory = get(4, 4);
    const std::uint32_t entries = get(directory, 2);
    for (std::uint32_t i = 0; i < entries; ++i) {
        // The directory starts with a 2-byte entry count, and each entry is 12 bytes: tag (2),
        // type (2), count (4), value (4).
        const std::size_t entry = directory + 2 + 12 * i;
        const std::uint32_t tag = get(entry, 2);
        if (tag != 256 && tag != 257) // ImageWidth, ImageLength
            continue;
        // Type LONG lets sizes above 65535 fit, and one LONG fills the 4-byte value field, so no
        // offset is needed.
        put(entry + 2, 4, 2); // LONG
        put(entry + 8, tag == 256 ? width : height, 4);
    }
    return tiff;
}

std::vector<unsigned char> WithExifRotation(const std::vector<unsigned char>& jpeg) {
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation
    // (0x0112, SHORT) = 6.
    const std::vector<unsigned char> app1 = {0xFF, 0xE1, 0x00, 0x22, 'E',  'x',  'i',  'f',  0,
                                             0,    'M',  'M',  0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,
                                             0x00, 0x01, 0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00,
                                             0x01, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // The APP1 segment goes right after the 2-byte SOI marker, ahead of every other segment; jpeg
    // must hold at least those 2 bytes.
    std::vector<unsigned char> out(jpeg.begin(), jpeg.begin() + 2); // SOI
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

namespace {

// Bitwise CRC-32 with the reflected polynomial 0xEDB88320, as PNG chunks use.
std::uint32_t Crc32(const unsigned char* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutBig(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
    // Big-endian, the byte order of PNG fields; at must leave 4 bytes in range, since nothing is
    // bounds-checked.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

} // namespace

std::vector<unsigned char> WithPngSize(std::vector<unsigned char> png, std::uint32_t width,
                                       std::uint32_t height) {
    // Signature (8), IHDR length (4), "IHDR" (4), width, height, 5 more bytes, CRC.
    constexpr std::size_t kType = 12, kWidth = 16, kHeight = 20, kCrc = 29;
    PutBig(png, kWidth, width);
    PutBig(png, kHeight, height);
    // The CRC covers the chunk type and its 13 data bytes, 29 - 12 = 17 bytes, so it must be
    // recomputed after the size changes; png must start with its IHDR chunk.
    PutBig(png, kCrc, Crc32(png.data() + kType, kCrc - kType));
    return png;
}

double SrgbToLinear(double encoded) {
    // sRGB decoding: linear below 0.04045, a 2.4 power above; for example 0.5 gives ((0.555) /
    // 1.055)^2.4, about 0.214.
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

std::uint8_t LuminanceLevel(int r, int g, int b) {
    // The weights apply to linear light and sum to 1, so white (255, 255, 255) gives y = 1, which
    // re-encodes to 1 and level 255.
    const double y = 0.2126 * SrgbToLinear(r / 255.0) + 0.7152 * SrgbToLinear(g / 255.0) +
                     0.0722 * SrgbToLinear(b / 255.0);
    // Inverse sRGB curve; lround rounds halves away from zero before the narrowing cast.
    const double encoded = y <= 0.0031308 ? 12.92 * y : 1.055 * std::pow(y, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(255 * encoded));
}

// Each value from 0 to 63 appears once across the 64 cells.
const int kBayer8[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                           {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                           {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                           {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

} // namespace lumisplit::test
