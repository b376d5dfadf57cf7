// Shares written as PNG are 1-bit pictures of the same black and white.

#include "formats/MonoPng.h"

#include "imaging/AtomicFile.h"
#include "support/BmpFixture.h"
#include "support/FileNodes.h"
#include "support/TestSupport.h"

#include <QImageReader>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace lumisplit::test {
namespace {

// Checks WriteMonoPng: a picture held as 1-bit or as 8-bit becomes a 1-bit PNG that is black
// exactly where the source is. A write into a missing folder, onto a node that is not a regular
// file, or onto a full disk reports kPictureWriteFailed and leaves no new file. Both sources are
// drawn from the BlackAt pattern, so one expected answer serves both.
constexpr int kWidth = 11, kHeight = 5;

// Black where r * 3 + c is a multiple of 4: (0,0), (0,4), (1,1) and (2,2) are black, and (0,1) is
// white.
bool BlackAt(int r, int c) {
    return (r * 3 + c) % 4 == 0;
}

CBmpImage OneBitPattern() {
    CBmpImage image(kHeight, kWidth);
    for (int r = 0; r < kHeight; ++r)
        for (int c = 0; c < kWidth; ++c)
            image.SetPixelBW(r, c, BlackAt(r, c));
    return image;
}

// An 8-bit picture read as black and white by value: 0 black, else white.
CBmpImage EightBitPattern() {
    BmpFixture fixture;
    fixture.bits = 8;
    fixture.width = kWidth;
    fixture.height = kHeight;
    for (int r = 0; r < kHeight; ++r) {
        std::vector<std::uint8_t> row;
        // White pixels get 1 + c, from 1 to 11, rather than 255, so the writer must treat every
        // non-zero value as white.
        for (int c = 0; c < kWidth; ++c)
            row.push_back(BlackAt(r, c) ? 0 : static_cast<std::uint8_t>(1 + c));
        fixture.rows.push_back(row);
    }
    CBmpImage image;
    EXPECT_TRUE(image.ReadBytes(MakeBmp(fixture), "pattern8"));
    return image;
}

TEST(MonoPngTest, WritesTheSameBlackAndWhiteInOneBit) {
    for (const CBmpImage& image : {OneBitPattern(), EightBitPattern()}) {
        SCOPED_TRACE(image.biBitCount);
        TempDir dir;
        ASSERT_TRUE(WriteMonoPng(image, dir.File("p.png")));
        QImageReader reader(QString::fromStdString(dir.File("p.png")));
        const QImage read = reader.read();
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.depth(), 1);
        // Picture row kHeight - 1 - r is compared with image row r, so r = 0 is checked against
        // the PNG's bottom row, y = 4.
        for (int r = 0; r < kHeight; ++r)
            for (int c = 0; c < kWidth; ++c)
                EXPECT_EQ(qGray(read.pixel(c, kHeight - 1 - r)) == 0, BlackAt(r, c))
                    << r << "," << c;
    }
}

TEST(MonoPngTest, RefusesAFolderItCannotWriteAndLeavesNothing) {
    TempDir dir;
    const std::string path = dir.File("no/such/folder/p.png");
    EXPECT_EQ(WriteMonoPng(OneBitPattern(), path).failure(), Failure::kPictureWriteFailed);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(MonoPngTest, RefusesWhatIsNotARegularFileAndLeavesItAsItWas) {
    ExpectEveryNodeRefused("p.png", Failure::kPictureWriteFailed, [](const std::string& node) {
        return WriteMonoPng(OneBitPattern(), node);
    });
}

// What `bw -o x.png` says on a full disk: the system's reason, and the old
// file left as it was with nothing beside it.
TEST(MonoPngTest, AFullDiskIsNamedAndLeavesTheOldFile) {
    // Zero bytes fails on the first write; 20 bytes is smaller than any PNG, so that write runs
    // out partway.
    for (const std::uint64_t space : {std::uint64_t{0}, std::uint64_t{20}}) {
        SCOPED_TRACE(space);
        TempDir dir;
        const std::string path = dir.File("p.png");
        WriteFileBytes(path, {'o', 'l', 'd'});
        AtomicFile::LimitSpaceForTesting(space);
        const Outcome written = WriteMonoPng(OneBitPattern(), path);
        // The limit is lifted before the assertions, since a failing ASSERT returns at once and
        // would leave it in force for later tests.
        AtomicFile::LimitSpaceForTesting(std::nullopt);
        ASSERT_EQ(written.failure(), Failure::kPictureWriteFailed);
        EXPECT_EQ(written.fault().particulars.at(1), std::strerror(ENOSPC));
        EXPECT_EQ(ReadFileBytes(path), (std::vector<unsigned char>{'o', 'l', 'd'}));
        // Exactly one entry, the old file, so no temporary file is left beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
}

} // namespace
} // namespace lumisplit::test
