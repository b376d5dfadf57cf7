// Every file of the public BMP suite is either read or refused with a message;
// read ones are checked against pictures known to hold the same pixels.

#include "imaging/BmpImage.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace lumisplit::test {
namespace {

const std::string kSuite = LUMISPLIT_BMPSUITE_DIR;

// Refused files and why.
const std::map<std::string, Failure> kRefused = {
    {"b/badbitcount.bmp", Failure::kBmpDepth},
    {"b/badpalettesize.bmp", Failure::kBmpPaletteTooLarge},
    {"b/badplanes.bmp", Failure::kBmpPlanes},
    {"b/badrle.bmp", Failure::kBmpCompressed},
    {"b/badrle4.bmp", Failure::kBmpCompressed},
    {"b/badrle4bis.bmp", Failure::kBmpCompressed},
    {"b/badrle4ter.bmp", Failure::kBmpCompressed},
    {"b/badrlebis.bmp", Failure::kBmpCompressed},
    {"b/badrleter.bmp", Failure::kBmpCompressed},
    {"b/badwidth.bmp", Failure::kBmpNegativeWidth},
    {"b/reallybig.bmp", Failure::kBmpTooLarge},
    {"b/rgb16-880.bmp", Failure::kBmpDepth},
    {"b/rletopdown.bmp", Failure::kBmpCompressed},
    {"b/shortfile.bmp", Failure::kBmpPixelsCutShort},
    {"g/pal4rle.bmp", Failure::kBmpCompressed},
    {"g/pal8os2.bmp", Failure::kBmpInfoHeaderSize},
    {"g/pal8rle.bmp", Failure::kBmpCompressed},
    {"g/rgb16-565.bmp", Failure::kBmpDepth},
    {"g/rgb16-565pal.bmp", Failure::kBmpDepth},
    {"g/rgb16.bmp", Failure::kBmpDepth},
    {"g/rgb16bfdef.bmp", Failure::kBmpDepth},
    {"g/rgb32.bmp", Failure::kBmpDepth},
    {"g/rgb32bf.bmp", Failure::kBmpDepth},
    {"g/rgb32bfdef.bmp", Failure::kBmpDepth},
    {"q/pal1huffmsb.bmp", Failure::kBmpCompressed},
    {"q/pal4rlecut.bmp", Failure::kBmpCompressed},
    {"q/pal4rletrns.bmp", Failure::kBmpCompressed},
    {"q/pal8os2-hs.bmp", Failure::kBmpInfoHeaderSize},
    {"q/pal8os2-sz.bmp", Failure::kBmpInfoHeaderSize},
    {"q/pal8os2sp.bmp", Failure::kBmpInfoHeaderSize},
    {"q/pal8os2v2-16.bmp", Failure::kBmpInfoHeaderSize},
    {"q/pal8oversizepal.bmp", Failure::kBmpPaletteTooLarge},
    {"q/pal8rlecut.bmp", Failure::kBmpCompressed},
    {"q/pal8rletrns.bmp", Failure::kBmpCompressed},
    {"q/rgb16-231.bmp", Failure::kBmpDepth},
    {"q/rgb16-3103.bmp", Failure::kBmpDepth},
    {"q/rgb16faketrns.bmp", Failure::kBmpDepth},
    {"q/rgb24jpeg.bmp", Failure::kBmpDepth},
    {"q/rgb24largepal.bmp", Failure::kBmpPaletteTooLarge},
    {"q/rgb24png.bmp", Failure::kBmpDepth},
    {"q/rgb24rle24.bmp", Failure::kBmpCompressed},
    {"q/rgb32-111110.bmp", Failure::kBmpDepth},
    {"q/rgb32-7187.bmp", Failure::kBmpDepth},
    {"q/rgb32-xbgr.bmp", Failure::kBmpDepth},
    {"q/rgb32fakealpha.bmp", Failure::kBmpDepth},
    {"q/rgb32h52.bmp", Failure::kBmpDepth},
    {"q/rgba16-1924.bmp", Failure::kBmpDepth},
    {"q/rgba16-4444.bmp", Failure::kBmpDepth},
    {"q/rgba16-5551.bmp", Failure::kBmpDepth},
    {"q/rgba32-1.bmp", Failure::kBmpDepth},
    {"q/rgba32-1010102.bmp", Failure::kBmpDepth},
    {"q/rgba32-2.bmp", Failure::kBmpDepth},
    {"q/rgba32-61754.bmp", Failure::kBmpDepth},
    {"q/rgba32-81284.bmp", Failure::kBmpDepth},
    {"q/rgba32abf.bmp", Failure::kBmpDepth},
    {"q/rgba32h56.bmp", Failure::kBmpDepth},
    {"q/rgba64.bmp", Failure::kBmpDepth},
    {"x/ba-bm.bmp", Failure::kBmpNotBmp},
};

// Read files, by groups that hold the same pixel values under our rule. The
// black counts come from an outside decoder, where it renders black exactly
// for value 0: the 24-bit picture and the 1-bit one with black at index 0.
struct Group {
    std::vector<std::string> files;
    int width, height;
    int blackPixels; // -1: not known from outside
};
const std::vector<Group> kGroups = {
    // 40, 66 (extra bytes) info headers; table colours differ, indices do not.
    {{"g/pal1.bmp", "g/pal1bg.bmp", "b/badheadersize.bmp", "b/badbitssize.bmp", "b/baddens1.bmp",
      "b/baddens2.bmp", "b/badfilesize.bmp"},
     127,
     64,
     5728},
    // White first in the table, and the bits inverted to show the same picture.
    {{"g/pal1wb.bmp"}, 127, 64, 127 * 64 - 5728},
    // 24 bits; with a 256-entry table the pixels start at bfOffBits, and a v5 header.
    {{"g/rgb24.bmp", "g/rgb24pal.bmp", "q/rgb24lprof.bmp", "g/pal8gs.bmp"}, 127, 64, 841},
    // Top down, a gap before the pixels, v4/v5/OS/2 v2 headers, biClrUsed 0.
    {{"g/pal8.bmp", "g/pal8topdown.bmp", "q/pal8offs.bmp", "g/pal8v4.bmp", "g/pal8v5.bmp",
      "q/pal8os2v2.bmp", "q/pal8os2v2-sz.bmp", "q/pal8os2v2-40sz.bmp", "g/pal8-0.bmp"},
     127,
     64,
     -1},
    {{"q/pal2.bmp", "q/pal2color.bmp"}, 127, 64, -1},
    {{"g/pal4.bmp"}, 127, 64, -1},
    {{"g/pal4gs.bmp"}, 127, 64, -1},
    {{"q/pal1p1.bmp"}, 127, 64, -1},
    {{"b/pal8badindex.bmp"}, 127, 64, -1},
    {{"g/pal8nonsquare.bmp"}, 127, 32, -1},
    {{"g/pal8w124.bmp"}, 124, 61, -1},
    {{"g/pal8w125.bmp"}, 125, 62, -1},
    {{"g/pal8w126.bmp"}, 126, 63, -1},
};

// The suite lies beside our checkout only; without it these tests say so and
// are skipped.
class BmpSuite : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(kSuite))
            GTEST_SKIP() << "the public BMP suite is not at " << kSuite
                         << " (configure with -DLUMISPLIT_BMPSUITE_DIR=<folder> to run these)";
    }
};

std::string Picture(const CBmpImage& image) {
    std::string out;
    for (int r = 0; r < image.Height(); ++r)
        for (int c = 0; c < image.Width(); ++c)
            out += image.GetPixelBW(r, c);
    return out;
}

TEST_F(BmpSuite, EveryFileIsListed) {
    std::set<std::string> listed;
    for (const auto& [file, code] : kRefused)
        listed.insert(file);
    for (const Group& g : kGroups)
        listed.insert(g.files.begin(), g.files.end());
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSuite))
        if (entry.path().extension() == ".bmp")
            present.insert(std::filesystem::relative(entry.path(), kSuite).string());
    EXPECT_EQ(present, listed);
}

TEST_F(BmpSuite, RefusedFilesSayWhyAndKeepNoPixels) {
    for (const auto& [file, code] : kRefused) {
        CBmpImage image;
        EXPECT_EQ(image.Read(kSuite + "/" + file).failure(), code) << file;
        EXPECT_FALSE(image.HasPixels()) << file;
    }
}

TEST_F(BmpSuite, ReadFilesMatchTheirGroup) {
    for (const Group& g : kGroups) {
        std::string first;
        for (const std::string& file : g.files) {
            CBmpImage image;
            const Outcome read = image.Read(kSuite + "/" + file);
            ASSERT_TRUE(read) << file << ": " << read.fault().Text();
            EXPECT_EQ(image.Width(), g.width) << file;
            EXPECT_EQ(image.Height(), g.height) << file;
            const std::string picture = Picture(image);
            if (first.empty())
                first = picture;
            EXPECT_EQ(picture, first) << file << " differs from " << g.files.front();
            if (g.blackPixels >= 0) {
                EXPECT_EQ(std::count(picture.begin(), picture.end(), 'b'), g.blackPixels) << file;
            }
        }
    }
}

TEST_F(BmpSuite, WhiteFirstTableReadsAsTheInverse) {
    CBmpImage normal;
    CBmpImage swapped;
    ASSERT_TRUE(normal.Read(kSuite + "/g/pal1.bmp"));
    ASSERT_TRUE(swapped.Read(kSuite + "/g/pal1wb.bmp"));
    std::string inverse = Picture(normal);
    for (char& c : inverse)
        c = c == 'b' ? 'w' : 'b';
    EXPECT_EQ(Picture(swapped), inverse);
}

TEST_F(BmpSuite, KnownPixelsOfTheTwentyFourBitPicture) {
    // Outside decoder, top-left origin: (25,19) is (0,0,0), (0,0) is red,
    // (1,61) is (8,8,8): nearly black still reads white.
    CBmpImage image;
    ASSERT_TRUE(image.Read(kSuite + "/g/rgb24.bmp"));
    const int top = image.Height() - 1;
    EXPECT_EQ(image.GetPixelBW(top - 19, 25), 'b');
    EXPECT_EQ(image.GetPixelBW(top - 0, 0), 'w');
    EXPECT_EQ(image.GetPixelBW(top - 61, 1), 'w');
}

} // namespace
} // namespace lumisplit::test
