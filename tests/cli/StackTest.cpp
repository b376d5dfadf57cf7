// lumisplit-cli stack, run as a user would run it.

#include "imaging/BmpImage.h"
#include "support/BmpFixture.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>

namespace lumisplit::test {
namespace {

// The built program's path, prefixed to every stack command below.
const std::string kCli = LUMISPLIT_CLI;

// A picture of the given depth where pixel (r, c) is black when (r + 2c) % 3
// is 0: value 0 there, a value other than 0 elsewhere (`inverse` swaps them).
BmpFixture Striped(int bits, std::int32_t width, std::int32_t height, bool inverse = false) {
    BmpFixture f;
    f.bits = bits;
    f.width = width;
    f.height = height;
    // A negative height marks rows stored top to bottom, and the row count is its size either way,
    // so -64 gives 64 rows.
    const std::int32_t rows = height < 0 ? -height : height;
    // Each BMP row is padded to a multiple of 4 bytes: 127 pixels at 1 bit give (127 + 31) / 32 *
    // 4 = 16 bytes, and at 24 bits (3048 + 31) / 32 * 4 = 384 bytes for 381 used.
    const auto stride = static_cast<std::size_t>((width * bits + 31) / 32 * 4);
    f.rows.assign(static_cast<std::size_t>(rows), std::vector<std::uint8_t>(stride, 0));
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < width; ++c) {
            // With inverse false the pixels where (r + 2c) % 3 is 0 are skipped and stay black;
            // with inverse true the rest are skipped, so the two pictures are exact complements.
            if (((r + 2 * c) % 3 == 0) != inverse)
                continue; // black: the bytes stay 0
            std::vector<std::uint8_t>& row = f.rows[static_cast<std::size_t>(r)];
            if (bits == 24) {
                // Only the middle of the pixel's three bytes is set; the other two stay 0.
                row[3 * static_cast<std::size_t>(c) + 1] = 0x40;
            } else {
                // Packed pixels start at the byte's high end: at 2 bits, column 5 begins at bit
                // 10, so byte 1 gets 1 << (8 - 2 - 2) = 16, which is index 1 in that pixel's
                // field.
                const int bit = c * bits;
                row[static_cast<std::size_t>(bit / 8)] |=
                    static_cast<std::uint8_t>(1u << (8 - bits - bit % 8));
            }
        }
    return f;
}

// The layers the tests read, built once in a folder of their own.
std::string Layer(const std::string& name) {
    // Static, so every test shares one folder that lives until the process ends.
    static const TempDir dir;
    // The lambda runs only on the first call, so all layers exist before any path is handed out.
    static const bool written = [] {
        const auto put = [](const std::string& file, const BmpFixture& f) {
            WriteFileBytes(dir.File(file), MakeBmp(f));
        };
        put("pal1.bmp", Striped(1, 127, 64));
        put("pal1inverse.bmp", Striped(1, 127, 64, true));
        put("pal2.bmp", Striped(2, 127, 64));
        put("pal4.bmp", Striped(4, 127, 64));
        put("pal8topdown.bmp", Striped(8, 127, -64));
        put("rgb24.bmp", Striped(24, 127, 64));
        put("small.bmp", Striped(8, 124, 61));
        BmpFixture rle = Striped(8, 127, 64);
        // Sets the header's compression field to 1, which the RefusedLayer case expects the
        // command to refuse.
        rle.compression = 1;
        put("rle.bmp", rle);
        return true;
    }();
    static_cast<void>(written);
    return dir.File(name);
}

// `text` with every "@" replaced by the folder of the built layers.
std::string WithLayers(const std::string& text) {
    // Layer with an empty name gives the folder prefix itself and makes sure the layers are
    // written; "@pal1.bmp" becomes that prefix followed by pal1.bmp.
    const std::string folder = Layer("");
    std::string out;
    for (const char c : text)
        out += c == '@' ? folder : std::string(1, c);
    return out;
}

CommandResult Stack(const TempDir& dir, const std::string& args) {
    // Running from dir puts the default resultado.bmp and any relative -o name there, and the
    // messages show relative names as they were typed.
    return RunCommand("cd " + dir.path().string() + " && " + kCli + " stack " + args);
}

class OneLayer : public testing::TestWithParam<std::string> {};

// A single layer comes out as its black-and-white reading, pixel for pixel.
TEST_P(OneLayer, WritesTheBlackWhiteReading) {
    TempDir dir;
    const std::string layer = WithLayers(GetParam());
    const CommandResult run = Stack(dir, layer);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    CBmpImage source;
    CBmpImage result;
    ASSERT_TRUE(source.Read(layer));
    ASSERT_TRUE(result.Read(dir.File("resultado.bmp")));
    // The result is 1 bit per pixel whatever the layer's depth.
    EXPECT_EQ(result.biBitCount, 1);
    ASSERT_EQ(result.Width(), source.Width());
    ASSERT_EQ(result.Height(), source.Height());
    for (int r = 0; r < source.Height(); ++r)
        for (int c = 0; c < source.Width(); ++c)
            ASSERT_EQ(result.GetPixelBW(r, c), source.GetPixelBW(r, c)) << r << "," << c;
}

// The last value has no '@', so WithLayers passes the sample's path through unchanged.
INSTANTIATE_TEST_SUITE_P(Depths, OneLayer,
                         testing::Values("@pal1.bmp", "@pal2.bmp", "@pal4.bmp", "@pal8topdown.bmp",
                                         "@rgb24.bmp",
                                         std::string(LUMISPLIT_SAMPLES_DIR) + "/secreto.bmp"));

TEST(CliStack, ComplementaryLayersGiveAllBlack) {
    TempDir dir;
    // Each pixel is black in exactly one of the two layers, so for the stack to come out black
    // everywhere, a pixel must be black wherever any layer is black.
    const CommandResult run = Stack(dir, WithLayers("@pal1.bmp @pal1inverse.bmp -o both.bmp"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Wrote both.bmp (127 x 64, 2 layers)\n");
    CBmpImage result;
    ASSERT_TRUE(result.Read(dir.File("both.bmp")));
    for (int r = 0; r < result.Height(); ++r)
        for (int c = 0; c < result.Width(); ++c)
            ASSERT_EQ(result.GetPixelBW(r, c), 'b') << r << "," << c;
}

TEST(CliStack, HelpShowsUsage) {
    TempDir dir;
    const CommandResult run = Stack(dir, "--help");
    EXPECT_EQ(run.exitCode, 0);
    // rfind from position 0 matches only at the start, so this checks that the output begins with
    // the usage line.
    EXPECT_EQ(run.out.rfind("Usage: lumisplit-cli stack [TRANSFORM] LAYER", 0), 0u) << run.out;
}

// Every failure stops before writing: an earlier result stays as it was.
struct FailureCase {
    const char* name;
    std::string args;
    int exitCode;
    std::string firstErrorLine;
};

// gtest calls this to show a case in failure messages, so it prints the name instead of the
// struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class CliStackFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(CliStackFailure, StopsWithAMessageAndWritesNothing) {
    TempDir dir;
    // A three-byte file at the default output name must survive unchanged and stay the folder's
    // only entry.
    const std::vector<unsigned char> earlier = {'o', 'l', 'd'};
    WriteFileBytes(dir.File("resultado.bmp"), earlier);
    const CommandResult run = Stack(dir, WithLayers(GetParam().args));
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    // Only stderr's first line is compared; with no newline, find gives npos and substr takes all
    // of it.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), WithLayers(GetParam().firstErrorLine));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFileBytes(dir.File("resultado.bmp")), earlier);
    // Exactly one entry left means no new or partial file was written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// "@" stands for the folder of the built layers.
const std::string kPal1 = "@pal1.bmp";

// The same layer `count` times.
std::string Layers(int count) {
    std::string layers = kPal1;
    // Layers(3) gives "@pal1.bmp @pal1.bmp @pal1.bmp", and a count of 0 or 1 gives one layer.
    for (int i = 1; i < count; ++i)
        layers += " " + kPal1;
    return layers;
}

// Exit code 1 marks failures reading or writing files, and 2 marks a refused command line; the
// lambda names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliStackFailure,
    testing::Values(
        FailureCase{"MissingLayer", kPal1 + " missing.bmp", 1,
                    "lumisplit-cli: ERROR: Cannot open missing.bmp: No such file or directory"},
        FailureCase{"RefusedLayer", kPal1 + " @rle.bmp", 1,
                    "lumisplit-cli: ERROR: Cannot read @rle.bmp: compressed pixel data "
                    "(compression 1) is not supported"},
        FailureCase{"SmallerLayer", kPal1 + " @small.bmp", 1,
                    "lumisplit-cli: ERROR: Layer 2 (@small.bmp) is smaller than the first layer "
                    "(124 x 61 against 127 x 64)."},
        FailureCase{
            "UnwritableOutput", kPal1 + " -o no/such/folder.bmp", 1,
            "lumisplit-cli: ERROR: Can't open no/such/folder.bmp: No such file or directory"},
        FailureCase{"NoLayer", "", 2, "lumisplit-cli: stack: no layer given"},
        // A set of the command line's has up to 64 shares.
        FailureCase{"SixtyFiveLayers", Layers(65), 2,
                    "lumisplit-cli: stack: at most 64 layers can be stacked, 65 given"},
        FailureCase{"UnknownOption", kPal1 + " --fast", 2,
                    "lumisplit-cli: stack: unknown option '--fast'"},
        FailureCase{"OutputWithoutName", kPal1 + " -o", 2,
                    "lumisplit-cli: stack: -o needs a file name"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace lumisplit::test
