// Writing BMP files: a consistent file whatever header the image came from,
// exact round trips, and no half-written file in place of a good one.

#include "imaging/BmpImage.h"
#include "support/BmpFixture.h"
#include "support/FileNodes.h"
#include "support/TestSupport.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

namespace lumisplit::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t U32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::size_t FilesIn(const std::filesystem::path& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir),
                                                  std::filesystem::directory_iterator()));
}

TEST(Write, OddHeaderComesOutConsistent) {
    // A v5 header, a gap before the pixels and a wrong biSizeImage in the source.
    BmpFixture f;
    f.bits = 4;
    f.width = 5;
    f.height = -3;
    f.infoSize = 124;
    f.clrUsed = 3;
    f.gap = 10;
    f.rows = {{0x01, 0x23, 0x40}, {0x50, 0x06, 0x70}, {0x89, 0xAB, 0xC0}};
    TempDir dir;
    const std::string path = dir.File("out.bmp");
    CBmpImage image;
    ASSERT_TRUE(image.ReadBytes(MakeBmp(f), path));
    ASSERT_TRUE(image.Write(path));
    const Bytes file = ReadFileBytes(path);
    const std::uint32_t stride = 4, dataLength = stride * 3, palette = 4 * 3;
    ASSERT_EQ(file.size(), 54 + palette + dataLength);
    EXPECT_EQ(U32(file, 2), file.size());   // bfSize
    EXPECT_EQ(U32(file, 10), 54 + palette); // bfOffBits
    EXPECT_EQ(U32(file, 14), 40u);          // biSize
    EXPECT_EQ(U32(file, 22), 3u);           // rows now stored bottom up
    EXPECT_EQ(U32(file, 34), dataLength);   // biSizeImage
    EXPECT_EQ(U32(file, 46), 3u);           // biClrUsed
    // Bottom-up: the last top-down row comes first.
    EXPECT_EQ(Bytes(file.begin() + 54 + palette, file.begin() + 54 + palette + 3),
              (Bytes{0x89, 0xAB, 0xC0}));

    CBmpImage back;
    ASSERT_TRUE(back.Read(path));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(back.GetPixelBW(r, c), image.GetPixelBW(r, c)) << r << "," << c;
}

TEST(Write, ReadThenWriteIsByteIdenticalAtEveryDepth) {
    std::mt19937 random(7);
    for (const int bits : {1, 2, 4, 8, 24}) {
        for (const int width : {1, 7, 33}) {
            BmpFixture f;
            f.bits = bits;
            f.width = width;
            f.height = 3;
            const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 7) / 8;
            f.rows.assign(3, Bytes(rowBytes));
            for (Bytes& row : f.rows)
                for (auto& byte : row)
                    byte = static_cast<std::uint8_t>(random());
            TempDir dir;
            WriteFileBytes(dir.File("a.bmp"), MakeBmp(f));
            CBmpImage a;
            ASSERT_TRUE(a.Read(dir.File("a.bmp")));
            ASSERT_TRUE(a.Write(dir.File("b.bmp")));
            CBmpImage b;
            ASSERT_TRUE(b.Read(dir.File("b.bmp")));
            ASSERT_TRUE(b.Write(dir.File("c.bmp")));
            EXPECT_EQ(ReadFileBytes(dir.File("b.bmp")), ReadFileBytes(dir.File("c.bmp")))
                << bits << " bits, width " << width;
            // Our writer adds nothing to a plain 40-byte-header file.
            EXPECT_EQ(ReadFileBytes(dir.File("a.bmp")), ReadFileBytes(dir.File("b.bmp")))
                << bits << " bits, width " << width;
        }
    }
}

TEST(Write, BlankImageReadBackAndWrittenAgainIsIdentical) {
    TempDir dir;
    CBmpImage image(3, 10);
    image.SetPixelBW(1, 4, 0);
    ASSERT_TRUE(image.Write(dir.File("a.bmp")));
    CBmpImage back;
    ASSERT_TRUE(back.Read(dir.File("a.bmp")));
    ASSERT_TRUE(back.Write(dir.File("b.bmp")));
    EXPECT_EQ(ReadFileBytes(dir.File("a.bmp")), ReadFileBytes(dir.File("b.bmp")));
}

TEST(Write, RefusalsWriteNothing) {
    TempDir dir;
    struct Case {
        const char* name;
        std::function<void(CBmpImage&)> change;
        Failure code;
    };
    const std::vector<Case> cases = {
        {"nopixels.bmp", [](CBmpImage& i) { i.biWidth = 3, i.biHeight = 2, i.biBitCount = 1; },
         Failure::kBmpWriteNoPixels},
        {"default.bmp", [](CBmpImage&) {}, Failure::kBmpWriteDepth},
        {"table.bmp", [](CBmpImage& i) { i.biBitCount = 8, i.biClrUsed = 300; },
         Failure::kBmpWritePaletteTooLarge},
        // More rows than the buffer holds.
        {"grown.bmp", [](CBmpImage& i) { i = CBmpImage(2, 2), i.biHeight = 1000; },
         Failure::kBmpWritePixelsMismatch},
    };
    for (const Case& c : cases) {
        CBmpImage image;
        c.change(image);
        const Outcome written = image.Write(dir.File(c.name));
        ASSERT_EQ(written.failure(), c.code) << c.name;
        // The message names the file it refused.
        EXPECT_NE(written.fault().Text().find(dir.File(c.name)), std::string::npos);
    }
    EXPECT_EQ(FilesIn(dir.path()), 0u);
}

TEST(Write, UnwritableTargetIsReportedAndLeavesNoTemporary) {
    TempDir dir;
    const CBmpImage picture(2, 2);
    EXPECT_EQ(picture.Write(dir.File("no/such/folder.bmp")).failure(),
              Failure::kBmpWriteCannotOpen);
    std::filesystem::create_directory(dir.File("folder.bmp"));
    EXPECT_EQ(picture.Write(dir.File("folder.bmp")).failure(), Failure::kBmpWriteCannotOpen);
    EXPECT_EQ(FilesIn(dir.path()), 1u); // only the folder
}

TEST(Write, RefusesWhatIsNotARegularFileAndLeavesItAsItWas) {
    ExpectEveryNodeRefused("out.bmp", Failure::kBmpWriteCannotOpen,
                           [](const std::string& node) { return CBmpImage(2, 2).Write(node); });
}

// A write that fails partway (here: the file-size limit, inside the header,
// the colour table or the pixels) leaves the old file in place and no
// temporary beside it.
TEST(Write, FailureHalfwayKeepsTheOldFile) {
    struct Case {
        rlim_t limit; // bytes the new file may reach
        Failure code;
    };
    for (const Case c :
         {Case{30, Failure::kBmpWriteFailed}, Case{58, Failure::kBmpWritePaletteFailed},
          Case{1000, Failure::kBmpWriteFailed}}) {
        TempDir dir;
        const std::string target = dir.File("keep.bmp");
        ASSERT_TRUE(CBmpImage(1, 1).Write(target));
        const Bytes before = ReadFileBytes(target);

        // In a child process, since the limit would hold for the rest of the run.
        const auto writeUnderLimit = [&target, &c] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = c.limit;
            setrlimit(RLIMIT_FSIZE, &limit);
            _exit(CBmpImage(100, 800).Write(target).failure() == c.code ? 0 : 1);
        };
        EXPECT_EXIT(writeUnderLimit(), testing::ExitedWithCode(0), "") << "limit " << c.limit;
        EXPECT_EQ(ReadFileBytes(target), before);
        EXPECT_EQ(FilesIn(dir.path()), 1u);
    }
}

} // namespace
} // namespace lumisplit::test
