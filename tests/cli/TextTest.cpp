// lumisplit-cli text from the outside: a QR code made, split (2,2), stacked,
// and read back by a QR reader from the stack's clean reveal; and the
// refusals that write nothing.

#include "imaging/BmpImage.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;

// Arguments go to the shell unquoted, so the tests' quotes, $(...) and escapes are read as a
// user's shell would read them.
CommandResult Cli(const std::string& arguments) {
    return RunCommand(std::string(LUMISPLIT_CLI) + " " + arguments);
}

TEST(CliText, AQrCodeSplitAndStackedReadsBackFromTheCleanReveal) {
    // The round trip needs both external tools; without either one the test is skipped instead of
    // failing.
    if (RunCommand("zbarimg --version").exitCode != 0 ||
        RunCommand("convert -version").exitCode != 0)
        GTEST_SKIP() << "zbarimg or convert not found (Debian packages zbar-tools, imagemagick)";
    TempDir dir;
    // The degree signs make the text multi-byte UTF-8, so the reader must give back the same
    // bytes, not only ASCII.
    const std::string text = "N 52° 31.123 E 013° 24.456";
    const CommandResult made =
        Cli("text --qr '" + text + "' --ec Q --size 2 -o " + dir.File("qr.png"));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // 74 pixels across at 2 pixels per module is 37 modules.
    EXPECT_EQ(made.out, "Wrote " + dir.File("qr.png") +
                            " (74 x 74): a QR code, error correction Q, 2 pixels per module\n");
    // A fixed seed makes the shares reproducible; the set folder holds capa1.bmp and capa2.bmp,
    // which the stack below reads.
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
    // Each secret pixel becomes a whole block of stack pixels, so both sides must be multiples of
    // 74.
    ASSERT_EQ(stack.Width() % 74, 0);
    ASSERT_EQ(stack.Height() % 74, 0);
    // A qualified (2,2) stack: a secret pixel's block is all black exactly
    // where the secret is black. The clean reveal keeps only those.
    const int bw = stack.Width() / 74, bh = stack.Height() / 74;
    // The clean reveal is the secret's own size, one pixel per block.
    CBmpImage clean(74, 74);
    for (int row = 0; row < 74; ++row)
        for (int column = 0; column < 74; ++column) {
            bool allBlack = true;
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw; ++x)
                    allBlack = allBlack && stack.GetPixelBW(row * bh + y, column * bw + x) == 'b';
            // 1 here marks a block that is black throughout; any block with a white pixel gets the
            // other value.
            clean.SetPixelBW(row, column, allBlack ? 1 : 0);
        }
    ASSERT_TRUE(clean.Write(dir.File("clean.bmp")));
    // Enlarged as a print would be: readers miss codes of few pixels per module.
    ASSERT_EQ(
        RunCommand("convert " + dir.File("clean.bmp") + " -scale 400% " + dir.File("clean.png"))
            .exitCode,
        0);
    // --raw prints only the decoded text and -q drops the summary, leaving the text and one
    // newline.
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
    // Written with the same text and error correction as the --qr split below, so both splits
    // start from the same secret.
    ASSERT_EQ(Cli("text --qr 'Lumisplit 1' --ec H -o " + dir.File("qr.bmp")).exitCode, 0);
    const CommandResult fromText =
        Cli("split --qr 'Lumisplit 1' --ec H --scheme 2-2 --seed 9 -o " + dir.File("a"));
    ASSERT_EQ(fromText.exitCode, 0) << fromText.err;
    ASSERT_EQ(
        Cli("split " + dir.File("qr.bmp") + " --scheme 2-2 --seed 9 -o " + dir.File("b")).exitCode,
        0);
    // Byte-equal shares show that the --qr path builds the same code as the file and splits it the
    // same way.
    for (const char* share : {"capa1.bmp", "capa2.bmp"})
        EXPECT_EQ(ReadFileBytes(dir.File("a/") + share), ReadFileBytes(dir.File("b/") + share))
            << share;
    // Each mix of secret options is refused as a usage error, exit 2, with the quoted phrase
    // somewhere in stderr.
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
    // A text that does not fit gives exit 1, a content failure, unlike the usage errors above.
    EXPECT_EQ(tooLong.exitCode, 1);
    EXPECT_NE(tooLong.err.find("The text is 1300 bytes long"), std::string::npos) << tooLong.err;
    // The refused split creates no output folder.
    EXPECT_FALSE(fs::exists(dir.File("c")));
}

struct TextRefusal {
    const char* arguments; // {dir} stands for the test folder
    int exitCode;
    const char* message; // a part of the first line on stderr
};

TEST(CliText, RefusalsWriteNothing) {
    // Each case runs in a fresh folder, so the emptiness check sees only that case's writes.
    for (const TextRefusal& c : {
             TextRefusal{"--qr x", 2, "text: no output file given"},
             TextRefusal{"-o {dir}qr.bmp", 2, "text: no text given"},
             TextRefusal{"--qr x -o {dir}qr.jpg", 2, "text: -o: '{dir}qr.jpg' must end in .bmp"},
             TextRefusal{"--qr x -o {dir}qr.bmp --ec X", 2, "text: --ec: 'X' is not L, M, Q or H"},
             TextRefusal{"--qr x -o {dir}qr.bmp --size 0", 2,
                         "text: --size: '0' is not a whole number from 1 to 64"},
             TextRefusal{"--qr \"$(printf 'caf\\351')\" -o {dir}qr.bmp", 2,
                         "text: --qr: the text given is not valid UTF-8"},
             TextRefusal{"hello world -o {dir}qr.bmp", 2, "text: only one TEXT, but 'world'"},
             TextRefusal{"--qr x --font Serif -o {dir}qr.bmp", 2,
                         "text: --font, --bold, --height and --module are for letters"},
             TextRefusal{"hello --qr x -o {dir}qr.bmp", 2, "not both"},
             TextRefusal{"hello --ec H -o {dir}qr.bmp", 2, "text: --ec is for a QR code"},
             TextRefusal{"hello --height 5mm --size 20 -o {dir}t.bmp", 2,
                         "text: --height and --size both"},
             TextRefusal{"hello --height 3dots -o {dir}t.bmp", 2,
                         "text: --height: '3dots' is not a length"},
             TextRefusal{"hello --height tall -o {dir}t.bmp", 2,
                         "text: --height: 'tall' is not a length"},
             TextRefusal{"hello --module 0.4mm -o {dir}t.bmp", 2,
                         "text: --module is the module --height is printed at"},
             TextRefusal{"hello --height 5mm --module 0mm -o {dir}t.bmp", 2,
                         "text: --module: '0mm' is not a length above 0"},
             TextRefusal{"hello --size x -o {dir}t.bmp", 2, "text: --size: 'x' is not a whole"},
             TextRefusal{"'' -o {dir}t.bmp", 1, "There is no text to draw"},
             TextRefusal{"' \\n ' -o {dir}t.png", 1, "There is no text to draw"},
             TextRefusal{"hello --size 5 -o {dir}t.bmp", 1,
                         "Letters 5 pixels high cannot be drawn: a capital is 6 to 4000"},
             // 2 mm at the default module of 0.5 mm: 4 pixels.
             TextRefusal{"hello --height 2mm -o {dir}t.bmp", 1, "Letters 4 pixels high"},
             TextRefusal{"hello --height 0 -o {dir}t.bmp", 1, "Letters 0 pixels high"},
             TextRefusal{"WWWWWWWWWWWWWWWWWWWW --size 4000 -o {dir}t.bmp", 1,
                         "The text's picture would be"},
             TextRefusal{"hello -o {dir}none/t.bmp", 1, "{dir}none/t.bmp: No such file"},
             TextRefusal{"--qr '' -o {dir}qr.bmp", 1, "There is no text to make a QR code of."},
             TextRefusal{"--qr \"$(head -c 1300 /dev/zero | tr '\\0' x)\" --ec H -o {dir}qr.bmp", 1,
                         "The text is 1300 bytes long: a QR code with error correction H holds "
                         "at most 1273"},
         }) {
        TempDir dir;
        // Copies are taken because {dir} is replaced in both the arguments and the message.
        std::string arguments = c.arguments, message = c.message;
        for (std::string* text : {&arguments, &message})
            for (std::size_t at; (at = text->find("{dir}")) != std::string::npos;)
                text->replace(at, 5, dir.File(""));
        SCOPED_TRACE(arguments);
        const CommandResult result = Cli("text " + arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // The message need only appear within stderr's first line.
        EXPECT_NE(result.err.substr(0, result.err.find('\n')).find(message), std::string::npos)
            << result.err;
        EXPECT_EQ(result.out, "");
        // The folder must stay empty, with not even a partial picture left.
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}

// The ink of a picture drawn by text, from the top: the heights of its runs
// of inked rows (one per line) and of all of it.
struct Ink {
    // One entry per run of consecutive inked rows, holding its height in rows.
    std::vector<int> lines;
    // Rows from the first inked one to the last, gaps between lines included; 0 for a picture with
    // no ink.
    int height = 0;
};

Ink InkOf(const CBmpImage& picture) {
    Ink ink;
    // -1 until the first inked row is found.
    int top = -1, bottom = -1;
    bool inRun = false;
    // y counts from the top; GetPixelBW is given Height() - 1 - y, so its row numbers count from
    // the bottom in this reading.
    for (int y = 0; y < picture.Height(); ++y) {
        bool dark = false;
        // Stops at the first black pixel, which is all it needs to know about the row.
        for (int x = 0; x < picture.Width() && !dark; ++x)
            dark = picture.GetPixelBW(picture.Height() - 1 - y, x) == 'b';
        // A dark row after a light one, or at the very top, opens a new line at height 0 that the
        // next step counts.
        if (dark && !inRun)
            ink.lines.push_back(0);
        if (dark) {
            ++ink.lines.back();
            top = top < 0 ? y : top;
            bottom = y;
        }
        inRun = dark;
    }
    // Ink in rows 3 to 5 and 9 to 10 gives lines {3, 2} and height 10 - 3 + 1 = 8.
    ink.height = top < 0 ? 0 : bottom - top + 1;
    return ink;
}

struct LettersCase {
    const char* arguments; // after the text command and before -o
    const char* said;      // a part of the line written
    // The expected count of inked runs, and the height each run must match within 1 pixel.
    int lines, capitals;   // inked rows: lines of capitals this high
};

// The letters' height from --size, or from --height at the module; lines from
// a typed \n and from a real line break.
TEST(CliText, DrawsLinesOfCapitalsAsHighAsAsked) {
    // A \\n in a C++ literal is a backslash and n, which the program reads as a line break; the
    // printf case gets real newlines from the shell. 0.25 in is 6.35 mm, which is 12.7 pixels at
    // 0.5 mm, reported as 13.
    const LettersCase cases[] = {
        {"'HELLO' --size 20", "text in DejaVu Sans, capitals 20 pixels high", 1, 20},
        {"'N 17°\\nE 71°'", "capitals 32 pixels high", 2, 32}, // flat tops and feet
        {"\"$(printf 'LINE\nTWO\nTHREE')\" --bold --size 12", "DejaVu Sans bold, capitals 12", 3,
         12},
        {"HEH --height 10mm --module 0.5mm", "capitals 20 pixels high (10 mm at 0.5 mm per pixel)",
         1, 20},
        {"HEH --height 0.25in", "capitals 13 pixels high (6.35 mm at 0.5 mm per pixel)", 1, 13},
        {"HEH --font 'No Such Family' --size 16",
         "text in DejaVu Sans, capitals 16 pixels high; the font No Such Family is not installed",
         1, 16},
    };
    for (const LettersCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        TempDir dir;
        const CommandResult made =
            Cli("text " + std::string(c.arguments) + " -o " + dir.File("t.bmp"));
        ASSERT_EQ(made.exitCode, 0) << made.err;
        EXPECT_NE(made.out.find(c.said), std::string::npos) << made.out;
        CBmpImage picture;
        ASSERT_TRUE(picture.Read(dir.File("t.bmp")));
        // The line also states the written picture's size as (width x height).
        EXPECT_NE(made.out.find("(" + std::to_string(picture.Width()) + " x " +
                                std::to_string(picture.Height()) + ")"),
                  std::string::npos)
            << made.out;
        const Ink ink = InkOf(picture);
        // One run of inked rows per line of text, with the blank gap between lines splitting the
        // runs.
        ASSERT_EQ(static_cast<int>(ink.lines.size()), c.lines);
        for (const int line : ink.lines)
            EXPECT_NEAR(line, c.capitals, 1);
    }
}

// split --text draws the text as text does: the same seed gives the same
// shares as a split of the drawn file, the (2,2) stack's clean reveal is
// that picture, and the set's description names text without its words.
TEST(CliText, SplitTakesTheDrawnTextAndKeepsItsWordsOutOfTheDescription) {
    TempDir dir;
    // The '\\n' reaches the program as a backslash and n, which it draws as a line break, as in
    // the cases above.
    ASSERT_EQ(Cli("text 'Secreto\\nN 52°' --size 14 -o " + dir.File("t.bmp")).exitCode, 0);
    const CommandResult fromText = Cli("split --text 'Secreto\\nN 52°' --size 14 --scheme 2-2 "
                                       "--method smallest --seed 5 -o " +
                                       dir.File("a"));
    ASSERT_EQ(fromText.exitCode, 0) << fromText.err;
    // The same split of the drawn file; byte-equal shares below show that --text draws exactly
    // what text wrote.
    ASSERT_EQ(Cli("split " + dir.File("t.bmp") + " --scheme 2-2 --method smallest --seed 5 -o " +
                  dir.File("b"))
                  .exitCode,
              0);
    for (const char* share : {"capa1.bmp", "capa2.bmp"})
        EXPECT_EQ(ReadFileBytes(dir.File("a/") + share), ReadFileBytes(dir.File("b/") + share))
            << share;

    ASSERT_EQ(Cli("stack " + dir.File("a/capa1.bmp") + " " + dir.File("a/capa2.bmp") + " -o " +
                  dir.File("stack.bmp"))
                  .exitCode,
              0);
    CBmpImage secret, stack;
    ASSERT_TRUE(secret.Read(dir.File("t.bmp")));
    ASSERT_TRUE(stack.Read(dir.File("stack.bmp")));
    // Only the width is checked to divide evenly; bh is taken from the heights as they are.
    ASSERT_EQ(stack.Width() % secret.Width(), 0);
    const int bw = stack.Width() / secret.Width(), bh = stack.Height() / secret.Height();
    int differ = 0;
    for (int row = 0; row < secret.Height(); ++row)
        for (int column = 0; column < secret.Width(); ++column) {
            bool allBlack = true;
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw; ++x)
                    allBlack = allBlack && stack.GetPixelBW(row * bh + y, column * bw + x) == 'b';
            // Counts secret pixels whose block disagrees: all black must mean black in the secret,
            // and black in the secret must give all black.
            differ += allBlack != (secret.GetPixelBW(row, column) == 'b');
        }
    EXPECT_EQ(differ, 0);

    // The set's description file must say the secret was text and must not contain the text's
    // words.
    const std::vector<unsigned char> bytes = ReadFileBytes(dir.File("a/lumisplit-set.json"));
    const std::string description(bytes.begin(), bytes.end());
    EXPECT_NE(description.find("\"secretKind\": \"text\""), std::string::npos) << description;
    EXPECT_EQ(description.find("Secreto"), std::string::npos) << description;
    const CommandResult info = Cli("info " + dir.File("a"));
    // info describes the set's secret as drawn text.
    EXPECT_NE(info.out.find("pixels, drawn text\n"), std::string::npos) << info.out;

    // Exit 2 is for options that do not go together and 1 for text that cannot be drawn; 1 mm at
    // the default 0.5 mm per pixel is 2 pixels.
    for (const auto& [arguments, code, message] :
         {std::tuple{std::string("split --text x ") + dir.File("t.bmp") + " --scheme 2-2", 2,
                     "a picture, a QR code (--qr) or text (--text), one of them"},
          std::tuple{"split " + dir.File("t.bmp") + " --bold --scheme 2-2", 2,
                     "are for a secret drawn in letters (--text)"},
          std::tuple{std::string("split --text x --invert --scheme 2-2"), 2,
                     "drawn text is black and white already"},
          std::tuple{std::string("split --text '  ' --scheme 2-2"), 1, "There is no text to draw"},
          std::tuple{std::string("split --text x --height 1mm --scheme 2-2"), 1,
                     "Letters 2 pixels high"}}) {
        SCOPED_TRACE(arguments);
        const CommandResult refused = Cli(arguments + " -o " + dir.File("c"));
        EXPECT_EQ(refused.exitCode, code);
        EXPECT_NE(refused.err.find(message), std::string::npos) << refused.err;
        // No refusal creates the output folder.
        EXPECT_FALSE(fs::exists(dir.File("c")));
    }
}

} // namespace
} // namespace lumisplit::test
