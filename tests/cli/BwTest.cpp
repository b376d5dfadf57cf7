// lumisplit-cli bw from the outside: its pictures against conversions worked
// out here, its choice printed, PNG output, and refusals that write nothing.

#include "imaging/BmpImage.h"
#include "support/PictureFixtures.h"
#include "support/TestSupport.h"

#include <QImageReader>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace lumisplit::test {
namespace {

// Size of grey.png in every test; ReadBmp's vector is indexed y * kWidth + x with these values.
constexpr int kWidth = 13, kHeight = 9;

class CliBwTest : public ::testing::Test {
protected:
    // Each TEST_F gets a new fixture, so every test has its own TempDir with a freshly written
    // grey.png.
    void SetUp() override {
        levels = ScatteredLevels(kWidth, kHeight, 11);
        WritePicture(GreyPicture(kWidth, kHeight, levels), dir.File("grey.png"), "png");
    }
    // Without any display: decoding needs QtGui's image I/O only.
    CommandResult Bw(const std::string& arguments) {
        return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                          std::string(LUMISPLIT_CLI) + " bw " + arguments);
    }
    // Wraps the temp path in single quotes so the shell passes it as one argument.
    std::string In(const std::string& name) const { return "'" + dir.File(name) + "'"; }
    // The picture in `name` as black (true) and white, top row first.
    std::vector<bool> ReadBmp(const std::string& name) {
        CBmpImage image;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(image.Read(dir.File(name)));
        std::vector<bool> black;
        // GetPixelBW takes the row and then the column; Height() - 1 - y flips its row order so
        // the vector runs top row first. 'b' marks a black pixel.
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                black.push_back(image.GetPixelBW(image.Height() - 1 - y, x) == 'b');
        return black;
    }

    TempDir dir;
    std::vector<std::uint8_t> levels;
};

TEST_F(CliBwTest, MatchesConversionsWorkedOutHere) {
    // --threshold 37 compares the raw level with 37% of 255 in integers: level 94 gives 9400 <
    // 9435, black; level 95 gives 9500, white.
    const struct {
        const char* options;
        std::function<bool(int x, int y, int level)> black;
    } cases[] = {
        {"--threshold 37", [](int, int, int level) { return level * 100 < 37 * 255; }},
        {"--threshold 37 --invert", [](int, int, int level) { return level * 100 >= 37 * 255; }},
        {"--dither ordered",
         [](int x, int y, int level) {
             // Ordered dither compares linear light, not the stored sRGB level, with the 8 x 8
             // Bayer cell: an entry v gives the threshold (v + 0.5) / 64.
             return SrgbToLinear(level / 255.0) < (kBayer8[y % 8][x % 8] + 0.5) / 64;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const CommandResult result = Bw(In("grey.png") + " -o " + In("out.bmp") + " " + c.options);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::vector<bool> black = ReadBmp("out.bmp");
        // Equal sizes show that the output has the input's 13 x 9 pixels before the pixel checks.
        ASSERT_EQ(black.size(), levels.size());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                EXPECT_EQ(black[y * kWidth + x], c.black(x, y, levels[y * kWidth + x]))
                    << x << "," << y;
    }
}

TEST_F(CliBwTest, WritesOneBitPngWithTheSamePixels) {
    // The same blue-noise conversion is written twice; the comparison relies on both runs giving
    // the same pixels.
    ASSERT_EQ(Bw(In("grey.png") + " --dither blue-noise -o " + In("out.bmp")).exitCode, 0);
    ASSERT_EQ(Bw(In("grey.png") + " --dither blue-noise -o " + In("out.png")).exitCode, 0);
    const QImage png = QImageReader(QString::fromStdString(dir.File("out.png"))).read();
    // A depth of 1 shows the PNG is one bit per pixel, not greyscale.
    ASSERT_EQ(png.depth(), 1);
    const std::vector<bool> black = ReadBmp("out.bmp");
    // A pixel that is black in the PNG (grey value 0) must be black in the BMP.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(qGray(png.pixel(x, y)) == 0, black[y * kWidth + x]) << x << "," << y;
}

TEST_F(CliBwTest, PrintsWhatAutoChoseAndResizes) {
    // A horizontal ramp with levels 0, 4, ..., 252 across 64 columns; at --width 16 the 64:16
    // shape gives 16 x 4.
    QImage ramp(64, 16, QImage::Format_Grayscale8);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            ramp.scanLine(y)[x] = static_cast<uchar>(x * 4);
    WritePicture(ramp, dir.File("ramp.tiff"), "tiff");
    // A flat 20 x 20 picture at level 250, for which auto is expected to pick threshold.
    const QImage logo = GreyPicture(20, 20, std::vector<std::uint8_t>(400, 250));
    WritePicture(logo, dir.File("logo.webp"), "webp");

    CommandResult result = Bw(In("ramp.tiff") + " -o " + In("r.bmp") + " --width 16");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("(16 x 4): auto chose floyd-steinberg"), std::string::npos)
        << result.out;
    result = Bw(In("logo.webp") + " -o " + In("l.bmp"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("auto chose threshold"), std::string::npos) << result.out;
}

TEST_F(CliBwTest, BadInputIsRefusedWithItsNameAndNothingWritten) {
    const std::vector<unsigned char> png = ReadFileBytes(dir.File("grey.png"));
    // First half of a valid PNG.
    WriteFileBytes(dir.File("cut.png"),
                   {png.begin(), png.begin() + static_cast<long>(png.size() / 2)});
    // A PNG whose size fields claim 100000 x 100000 pixels, refused with those sizes in the
    // message.
    WriteFileBytes(dir.File("bomb.png"), WithPngSize(png, 100000, 100000));
    WriteFileBytes(dir.File("notes.txt"), {'h', 'i', '\n'});
    // A 1 x 8 picture widened to 65535 would be 8 x 65535 = 524280 pixels tall, which is refused.
    WritePicture(GreyPicture(1, 8, std::vector<std::uint8_t>(8, 9)), dir.File("tall.png"), "png");
    const struct {
        const char* arguments;
        const char* says;
    } cases[] = {
        {"cut.png", "cut.png"},
        {"bomb.png", "bomb.png: its 100000 x 100000 pixels"},
        {"notes.txt", "notes.txt: it is not a picture"},
        {"missing.png", "missing.png"},
        {"tall.png --width 65535", "65535 x 524280 pixels are more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string arguments = c.arguments;
        // The file name is what comes before the first space; the rest, if any, is extra options
        // passed after the quoted path.
        const std::string file = arguments.substr(0, arguments.find(' '));
        const CommandResult result =
            Bw(In(file) + arguments.substr(file.size()) + " -o " + In("out.bmp"));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        // Each case must leave no out.bmp, so a partial output would fail the very case that wrote
        // it.
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.bmp")));
    }
}

// The decoders' libraries write to stderr themselves (libtiff, libpng); a
// broken picture leaves only our own line there, with the reason in our words.
TEST_F(CliBwTest, BrokenPicturesLeaveOnlyOurWordsOnStderr) {
    // 104 x 72 pictures in TIFF, JPEG and GIF, each cut below at a set fraction of its bytes.
    const QImage grey =
        GreyPicture(kWidth * 8, kHeight * 8, ScatteredLevels(kWidth * 8, kHeight * 8, 5));
    WritePicture(grey, dir.File("whole.tif"), "tiff");
    WritePicture(grey, dir.File("whole.jpg"), "jpeg");
    WriteGreyGif(kWidth * 8, kHeight * 8, ScatteredLevels(kWidth * 8, kHeight * 8, 5),
                 dir.File("whole.gif"));
    const auto cut = [this](const std::string& from, const std::string& to, double part) {
        const std::vector<unsigned char> bytes = ReadFileBytes(dir.File(from));
        WriteFileBytes(dir.File(to),
                       {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() * part)});
    };
    cut("grey.png", "cut.png", 0.5);
    cut("whole.tif", "cut.tif", 0.9);
    cut("whole.jpg", "cut.jpg", 0.5);
    cut("whole.gif", "cut.gif", 0.5);
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"cut.png", "the file ends before its picture data does"},
        {"cut.tif", "the file ends before its picture data does"},
        {"cut.jpg", "the file ends before its picture data does"},
        {"cut.gif", "the file ends before its picture data does"},
        {"grey.png", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CommandResult result = Bw(In(c.file) + " -o " + In("out.bmp"));
        // The uncut grey.png is the control case: exit 0 and nothing at all on stderr.
        if (!c.says) {
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(result.err, "");
            continue;
        }
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.file), std::string::npos) << result.err;
        // rfind with position 0 is a prefix test, so every stderr line, not just the first, must
        // begin "lumisplit-cli: ".
        std::istringstream lines(result.err);
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(line.rfind("lumisplit-cli: ", 0), 0u) << line;
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.bmp")));
    }
}

// A decoder refused the memory for its image says nothing; the refusal must
// still say memory, never write an empty picture or blame the file.
TEST_F(CliBwTest, UnderAMemoryLimitSaysSo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit this test sets";
#endif
    // A valid 8 x 8 16-bit TIFF whose size fields WithTiffSize then rewrites to 16384 x 8192.
    QImage grey16(8, 8, QImage::Format_Grayscale16);
    grey16.fill(1000);
    WritePicture(grey16, dir.File("small.tif"), "tiff");
    // 16384 x 8192 at 2 bytes a pixel: 256 MiB, within the decoding budget.
    WriteFileBytes(dir.File("large.tif"),
                   WithTiffSize(ReadFileBytes(dir.File("small.tif")), 16384, 8192));
    // ulimit -v counts KiB, so 150000 is about 146 MiB of address space, below the 256 MiB that
    // decoding needs.
    const CommandResult result =
        RunCommand("ulimit -v 150000; env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                   std::string(LUMISPLIT_CLI) + " bw " + In("large.tif") + " -o " + In("out.bmp"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("there is not enough memory to decode its 16384 x 8192 pixels"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.bmp")));
}

TEST_F(CliBwTest, MalformedOptionsAreUsageErrors) {
    // An out-of-range threshold, a non-number, an unknown dither, threshold and dither together, a
    // zero width, and no options with no -o: each exits 2.
    for (const char* options : {"--threshold 101", "--threshold half", "--dither sepia",
                                "--threshold 50 --dither jarvis", "--width 0", ""}) {
        SCOPED_TRACE(options);
        // The empty case also leaves out -o, so a missing output file is tested as a usage error.
        const std::string output = std::string(options).empty() ? "" : " -o " + In("out.bmp");
        EXPECT_EQ(Bw(In("grey.png") + output + " " + options).exitCode, 2);
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.bmp")));
    }
}

} // namespace
} // namespace lumisplit::test
