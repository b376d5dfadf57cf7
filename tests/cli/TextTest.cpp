// lumisplit-cli text from the outside: a QR code made, split (2,2), stacked,
// and read back by a QR reader from the stack's clean reveal; and the
// refusals that write nothing.

#include "imaging/BmpImage.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;

CommandResult Cli(const std::string& arguments) {
    return RunCommand(std::string(LUMISPLIT_CLI) + " " + arguments);
}

TEST(CliText, AQrCodeSplitAndStackedReadsBackFromTheCleanReveal) {
    if (RunCommand("zbarimg --version").exitCode != 0 ||
        RunCommand("convert -version").exitCode != 0)
        GTEST_SKIP() << "zbarimg or convert not found (Debian packages zbar-tools, imagemagick)";
    TempDir dir;
    const std::string text = "N 52° 31.123 E 013° 24.456";
    const CommandResult made =
        Cli("text --qr '" + text + "' --ec Q --size 2 -o " + dir.File("qr.png"));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.out, "Wrote " + dir.File("qr.png") +
                            " (74 x 74): a QR code, error correction Q, 2 pixels per module\n");
    ASSERT_EQ(Cli("split " + dir.File("qr.png") + " --scheme 2-2 --method smallest --seed 3 -o " +
                  dir.File("set"))
                  .exitCode,
              0);
    ASSERT_EQ(Cli("stack " + dir.File("set/capa1.bmp") + " " + dir.File("set/capa2.bmp") + " -o " +
                  dir.File("stack.bmp"))
                  .exitCode,
              0);
    CBmpImage stack;
    ASSERT_TRUE(stack.Read(dir.File("stack.bmp")));
    ASSERT_EQ(stack.Width() % 74, 0);
    ASSERT_EQ(stack.Height() % 74, 0);
    // A qualified (2,2) stack: a secret pixel's block is all black exactly
    // where the secret is black. The clean reveal keeps only those.
    const int bw = stack.Width() / 74, bh = stack.Height() / 74;
    CBmpImage clean(74, 74);
    for (int row = 0; row < 74; ++row)
        for (int column = 0; column < 74; ++column) {
            bool allBlack = true;
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw; ++x)
                    allBlack = allBlack && stack.GetPixelBW(row * bh + y, column * bw + x) == 'b';
            clean.SetPixelBW(row, column, allBlack ? 1 : 0);
        }
    ASSERT_TRUE(clean.Write(dir.File("clean.bmp")));
    // Enlarged as a print would be: readers miss codes of few pixels per module.
    ASSERT_EQ(
        RunCommand("convert " + dir.File("clean.bmp") + " -scale 400% " + dir.File("clean.png"))
            .exitCode,
        0);
    CommandResult read = RunCommand("zbarimg --raw -q " + dir.File("clean.png"));
    EXPECT_EQ(read.out, text + "\n");
    // Either share alone reads as nothing.
    for (const char* share : {"set/capa1.bmp", "set/capa2.bmp"})
        EXPECT_NE(
            RunCommand("convert " + dir.File(share) + " -scale 400% png:- | zbarimg --raw -q -")
                .exitCode,
            0)
            << share;
}

// split --qr splits the code text makes, without a picture file: the same
// secret as a file gives the same shares for the same seed.
TEST(CliText, SplitTakesTheQrCodeItself) {
    TempDir dir;
    ASSERT_EQ(Cli("text --qr 'Lumisplit 1' --ec H -o " + dir.File("qr.bmp")).exitCode, 0);
    const CommandResult fromText =
        Cli("split --qr 'Lumisplit 1' --ec H --scheme 2-2 --seed 9 -o " + dir.File("a"));
    ASSERT_EQ(fromText.exitCode, 0) << fromText.err;
    ASSERT_EQ(
        Cli("split " + dir.File("qr.bmp") + " --scheme 2-2 --seed 9 -o " + dir.File("b")).exitCode,
        0);
    for (const char* share : {"capa1.bmp", "capa2.bmp"})
        EXPECT_EQ(ReadFileBytes(dir.File("a/") + share), ReadFileBytes(dir.File("b/") + share))
            << share;
    for (const auto& [arguments, message] :
         {std::pair{"split --qr x " + dir.File("qr.bmp") + " --scheme 2-2",
                    "the secret is a picture or a QR code (--qr), not both"},
          std::pair{"split " + dir.File("qr.bmp") + " --ec H --scheme 2-2",
                    "--ec is for a QR code's secret (--qr)"},
          std::pair{std::string("split --qr x --dither ordered --scheme 2-2"),
                    "a QR code is black and white already"}}) {
        const CommandResult refused = Cli(arguments + " -o " + dir.File("c"));
        EXPECT_EQ(refused.exitCode, 2) << arguments;
        EXPECT_NE(refused.err.find(message), std::string::npos) << refused.err;
    }
    const CommandResult tooLong =
        Cli("split --qr \"$(head -c 1300 /dev/zero | tr '\\0' x)\" --ec H "
            "--scheme 2-2 -o " +
            dir.File("c"));
    EXPECT_EQ(tooLong.exitCode, 1);
    EXPECT_NE(tooLong.err.find("The text is 1300 bytes long"), std::string::npos) << tooLong.err;
    EXPECT_FALSE(fs::exists(dir.File("c")));
}

struct TextRefusal {
    const char* arguments; // {dir} stands for the test folder
    int exitCode;
    const char* message; // a part of the first line on stderr
};

TEST(CliText, RefusalsWriteNothing) {
    for (const TextRefusal& c : {
             TextRefusal{"--qr x", 2, "text: no output file given"},
             TextRefusal{"-o {dir}qr.bmp", 2, "text: no text given (--qr TEXT)"},
             TextRefusal{"--qr x -o {dir}qr.jpg", 2, "text: -o: '{dir}qr.jpg' must end in .bmp"},
             TextRefusal{"--qr x -o {dir}qr.bmp --ec X", 2, "text: --ec: 'X' is not L, M, Q or H"},
             TextRefusal{"--qr x -o {dir}qr.bmp --size 0", 2,
                         "text: --size: '0' is not a whole number from 1 to 64"},
             TextRefusal{"--qr \"$(printf 'caf\\351')\" -o {dir}qr.bmp", 2,
                         "text: --qr: the text given is not valid UTF-8"},
             TextRefusal{"hello -o {dir}qr.bmp", 2, "text: unknown argument 'hello'"},
             TextRefusal{"--qr '' -o {dir}qr.bmp", 1, "There is no text to make a QR code of."},
             TextRefusal{"--qr \"$(head -c 1300 /dev/zero | tr '\\0' x)\" --ec H -o {dir}qr.bmp", 1,
                         "The text is 1300 bytes long: a QR code with error correction H holds "
                         "at most 1273"},
         }) {
        TempDir dir;
        std::string arguments = c.arguments, message = c.message;
        for (std::string* text : {&arguments, &message})
            for (std::size_t at; (at = text->find("{dir}")) != std::string::npos;)
                text->replace(at, 5, dir.File(""));
        SCOPED_TRACE(arguments);
        const CommandResult result = Cli("text " + arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.err.substr(0, result.err.find('\n')).find(message), std::string::npos)
            << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}

} // namespace
} // namespace lumisplit::test
