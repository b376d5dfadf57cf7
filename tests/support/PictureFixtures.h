#pragma once
// Pictures of other formats for the tests, written by Qt's image writers, and
// an independent account of what their grey levels should be.

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace lumisplit::test {

// Writes `image` to `path` in `format` ("png", "jpeg", "tiff", "webp"); for
// "webp" and "png" losslessly. Fails the test when it cannot.
void WritePicture(const QImage& image, const std::string& path, const char* format);

// A grey picture of the given levels, row by row.
QImage GreyPicture(int width, int height, const std::vector<std::uint8_t>& levels);

// Levels 0..255 in a repeatable scatter over width x height.
std::vector<std::uint8_t> ScatteredLevels(int width, int height, unsigned seed);

// JPEG bytes with an EXIF block saying "rotate 90 degrees clockwise to show".
std::vector<unsigned char> WithExifRotation(const std::vector<unsigned char>& jpeg);

// A PNG file's bytes with its header claiming width x height (CRC mended).
std::vector<unsigned char> WithPngSize(std::vector<unsigned char> png, std::uint32_t width,
                                       std::uint32_t height);

// Writes grey `levels` (width x height, row by row) to `path` as a GIF file
// of one frame through giflib (Qt writes no GIF).
void WriteGreyGif(int width, int height, const std::vector<std::uint8_t>& levels,
                  const std::string& path);

// A little-endian TIFF file's bytes (as Qt writes them) with its first
// directory claiming width x height.
std::vector<unsigned char> WithTiffSize(std::vector<unsigned char> tiff, std::uint32_t width,
                                        std::uint32_t height);

// Reference conversions, written from their definitions, not from the code.
double SrgbToLinear(double encoded);              // 0..1 -> 0..1
std::uint8_t LuminanceLevel(int r, int g, int b); // 8-bit sRGB colour -> grey level

// Bayer's 8 x 8 ordered-dither matrix as published.
extern const int kBayer8[8][8];

} // namespace lumisplit::test
