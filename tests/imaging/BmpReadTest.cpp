// Reading BMP files: layouts we accept, and headers we refuse before
// allocating anything, each with its own message.

#include "imaging/BmpHeader.h"
#include "imaging/BmpImage.h"
#include "support/BmpFixture.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace lumisplit::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Picture(const CBmpImage& image) {
    std::string out;
    for (int r = 0; r < image.Height(); ++r) {
        for (int c = 0; c < image.Width(); ++c)
            out += image.GetPixelBW(r, c);
        out += '/';
    }
    return out;
}

// Two stored rows of an 8-bit 4 x 2 picture, used by the layout cases.
BmpFixture EightBit() {
    BmpFixture f;
    f.bits = 8;
    f.width = 4;
    f.height = 2;
    f.clrUsed = 4;
    f.rows = {{0, 7, 0, 7}, {7, 7, 0, 0}};
    return f;
}
constexpr const char* kEightBitPicture = "bwbw/wwbb/";

struct LayoutCase {
    const char* name;
    std::function<void(BmpFixture&)> change;
    const char* picture;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class AcceptedLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(AcceptedLayout, ReadsThePixelsWhereTheyAre) {
    BmpFixture f = EightBit();
    GetParam().change(f);
    CBmpImage image;
    const Outcome read = image.ReadBytes(MakeBmp(f), "layout.bmp");
    ASSERT_TRUE(read) << read.fault().Text();
    EXPECT_EQ(Picture(image), GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AcceptedLayout,
    testing::Values(
        LayoutCase{"Plain", [](BmpFixture&) {}, kEightBitPicture},
        // A gap between the table and the pixels no longer shifts the rows.
        LayoutCase{"GapBeforePixels", [](BmpFixture& f) { f.gap = 100; }, kEightBitPicture},
        // An offset pointing into the table is wrong: the pixels follow the table.
        LayoutCase{"OffsetInsideTable",
                   [](BmpFixture& f) {
                       f.forceOffBits = true;
                       f.offBits = 20;
                   },
                   kEightBitPicture},
        LayoutCase{"InfoHeader52", [](BmpFixture& f) { f.infoSize = 52; }, kEightBitPicture},
        LayoutCase{"InfoHeader56", [](BmpFixture& f) { f.infoSize = 56; }, kEightBitPicture},
        LayoutCase{"InfoHeader108", [](BmpFixture& f) { f.infoSize = 108; }, kEightBitPicture},
        LayoutCase{"InfoHeader124WithGap",
                   [](BmpFixture& f) {
                       f.infoSize = 124;
                       f.gap = 4;
                   },
                   kEightBitPicture},
        // Top-down rows come out in our bottom-up order.
        LayoutCase{"TopDown", [](BmpFixture& f) { std::swap(f.rows[0], f.rows[1]), f.height = -2; },
                   kEightBitPicture},
        LayoutCase{"TopDownOddRows",
                   [](BmpFixture& f) {
                       f.height = -3;
                       f.rows = {{7, 0, 0, 0}, {0, 7, 0, 0}, {0, 0, 7, 0}};
                   },
                   "bbwb/bwbb/wbbb/"},
        LayoutCase{"ZeroWidth",
                   [](BmpFixture& f) {
                       f.width = 0;
                       f.rows.clear();
                   },
                   ""},
        // Nothing to hold, however many rows: no loop over them either.
        LayoutCase{"ZeroWidthTwoBillionRowsTopDown",
                   [](BmpFixture& f) {
                       f.width = 0;
                       f.height = -2147483647;
                       f.rows.clear();
                   },
                   ""}),
    [](const auto& info) { return info.param.name; });

struct RefusedCase {
    const char* name;
    std::function<void(Bytes&)> change; // applied to the bytes of EightBit()
    Failure code;
    std::vector<std::int64_t> numbers = {}; // what the message names after the file
};

void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedFile : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFile, ReportsWhyAndLeavesNoPixels) {
    const RefusedCase& c = GetParam();
    Bytes file = MakeBmp(EightBit());
    c.change(file);
    CBmpImage image(4, 4); // had pixels before: a failed read drops them
    const Outcome read = image.ReadBytes(file, "bad.bmp");
    ASSERT_EQ(read.failure(), c.code);
    EXPECT_FALSE(image.HasPixels());
    EXPECT_EQ(image.biWidth, 0u);
    EXPECT_EQ(image.biHeight, 0u);
    // The message names the file it was told the bytes came from.
    const std::string message = read.fault().Text();
    EXPECT_NE(message.find("bad.bmp"), std::string::npos) << message;

    // The header check alone finds it: the file, then the numbers the message states.
    std::vector<std::string> particulars{"bad.bmp"};
    for (const std::int64_t number : c.numbers)
        particulars.push_back(std::to_string(number));
    const auto head = std::span<const std::uint8_t>(file).first(
        std::min<std::size_t>(file.size(), kBmpHeaderBytes));
    const Result<BmpHeader> check = CheckBmpHeader(head, file.size(), "bad.bmp");
    ASSERT_EQ(check.failure(), c.code);
    EXPECT_EQ(check.fault().particulars, particulars);
    EXPECT_EQ(read.fault(), check.fault());
}

INSTANTIATE_TEST_SUITE_P(
    Headers, RefusedFile,
    testing::Values(
        RefusedCase{"Empty", [](Bytes& b) { b.clear(); }, Failure::kBmpEmpty},
        RefusedCase{"OtherSignature", [](Bytes& b) { b[1] = 'A'; }, Failure::kBmpNotBmp},
        RefusedCase{"ShorterThanHeaders", [](Bytes& b) { b.resize(53); },
                    Failure::kBmpShortHeaders},
        RefusedCase{"ShorterThanLongInfoHeader", [](Bytes& b) { Set32(b, 14, 4000); },
                    Failure::kBmpShortHeaders},
        RefusedCase{
            "Os2InfoHeader", [](Bytes& b) { Set32(b, 14, 12); }, Failure::kBmpInfoHeaderSize, {12}},
        RefusedCase{"SixteenBits", [](Bytes& b) { b[28] = 16; }, Failure::kBmpDepth, {16}},
        RefusedCase{"ZeroBits", [](Bytes& b) { b[28] = 0; }, Failure::kBmpDepth, {0}},
        RefusedCase{"Rle8", [](Bytes& b) { b[30] = 1; }, Failure::kBmpCompressed, {1}},
        RefusedCase{"TwoPlanes", [](Bytes& b) { b[26] = 2; }, Failure::kBmpPlanes, {2}},
        RefusedCase{"TooManyColours",
                    [](Bytes& b) { Set32(b, 46, 257); },
                    Failure::kBmpPaletteTooLarge,
                    {257}},
        RefusedCase{"NegativeWidth",
                    [](Bytes& b) { Set32(b, 18, static_cast<std::uint32_t>(-4)); },
                    Failure::kBmpNegativeWidth,
                    {-4}},
        RefusedCase{"OverOneGiB",
                    [](Bytes& b) {
                        Set32(b, 18, 40000);
                        Set32(b, 22, 30000);
                    },
                    Failure::kBmpTooLarge,
                    {40000, 30000}},
        RefusedCase{"MostNegativeHeight",
                    [](Bytes& b) { Set32(b, 22, 0x80000000u); },
                    Failure::kBmpTooLarge,
                    {4, 2147483648}},
        RefusedCase{"WidestRow",
                    [](Bytes& b) { Set32(b, 18, 0x7FFFFFFF), b[28] = 24; },
                    Failure::kBmpTooLarge,
                    {2147483647, 2}},
        RefusedCase{"OffsetBeyondEnd",
                    [](Bytes& b) { Set32(b, 10, 5000); },
                    Failure::kBmpOffsetBeyondEnd,
                    {5000}},
        // Cut inside the colour table: one message, not one per missing entry.
        RefusedCase{"TableCutShort", [](Bytes& b) { b.resize(60); }, Failure::kBmpPaletteCutShort},
        // Named: the bytes of pixels, where they start, the file's length.
        RefusedCase{"PixelsCutShort",
                    [](Bytes& b) { b.pop_back(); },
                    Failure::kBmpPixelsCutShort,
                    {8, 70, 77}},
        // Rows that would need far more than the file holds fail before any allocation.
        RefusedCase{"HugeHeightSmallFile",
                    [](Bytes& b) { Set32(b, 22, 100000); },
                    Failure::kBmpPixelsCutShort,
                    {400000, 70, 78}}),
    [](const auto& info) { return info.param.name; });

TEST(ReadFile, TruncatedFileOnDiskIsRefusedLikeInMemory) {
    TempDir dir;
    Bytes file = MakeBmp(EightBit());
    file.resize(file.size() - 3);
    WriteFileBytes(dir.File("cut.bmp"), file);
    CBmpImage image;
    EXPECT_EQ(image.Read(dir.File("cut.bmp")).failure(), Failure::kBmpPixelsCutShort);
    EXPECT_FALSE(image.HasPixels());
}

TEST(ReadFile, ReadsTheSameFromDiskAsFromMemory) {
    TempDir dir;
    BmpFixture f = EightBit();
    f.gap = 3;
    f.infoSize = 108;
    WriteFileBytes(dir.File("v4.bmp"), MakeBmp(f));
    CBmpImage image;
    ASSERT_TRUE(image.Read(dir.File("v4.bmp")));
    EXPECT_EQ(Picture(image), kEightBitPicture);
}

} // namespace
} // namespace lumisplit::test
