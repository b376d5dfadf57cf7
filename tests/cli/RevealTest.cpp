// lumisplit-cli stack --reveal: the layers combined as bits or cleaned up
// block by block, on small sets made by split.

#include "align/AlignFixtures.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lumisplit::test {
namespace {

// Path of the command-line program, taken from the LUMISPLIT_CLI macro; every command in this file
// goes through In.
const std::string kCli = LUMISPLIT_CLI;
// The secret is 40 x 24 pixels, so a result revealed by blocks of 2 must be 80 x 48 to pass
// SecretInBlocks.
constexpr int kWidth = 40;
constexpr int kHeight = 24;

// Runs the command from inside dir, so relative paths such as set/capa1.bmp and the -o names
// resolve there and the outputs land in the temporary folder.
CommandResult In(const TempDir& dir, const std::string& command) {
    return RunCommand("cd " + dir.path().string() + " && " + kCli + " " + command);
}

// A (2,2) set of the method in dir/set, split from dir/secret.bmp.
void SplitSet(const TempDir& dir, const std::string& method) {
    // A failed ASSERT here returns only from SplitSet, not from the calling test; the test then
    // goes on and fails at its own exit-code check.
    ASSERT_TRUE(AlignSecret(kWidth, kHeight).Write(dir.File("secret.bmp")));
    // --seed 5 makes the shares the same on every run, so a pass or a failure can be repeated; the
    // shares go to set/capa1.bmp and set/capa2.bmp.
    const CommandResult r =
        In(dir, "split secret.bmp --scheme 2-2 --method " + method + " -o set --seed 5");
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

// A failed read is counted as a test failure but does not stop the test; the grid is still built
// from the picture object.
align::BitGrid Read(const std::string& path) {
    CBmpImage picture;
    EXPECT_TRUE(picture.Read(path)) << path;
    return align::GridOf(picture);
}

// Whether every block x block pixels of the result is the secret's pixel.
::testing::AssertionResult SecretInBlocks(const align::BitGrid& result, int block) {
    // Built with the same call and size that SplitSet wrote to secret.bmp, so this is the picture
    // the shares were made from.
    const align::BitGrid secret = align::GridOf(AlignSecret(kWidth, kHeight));
    // The size is checked before the loop so that x / block and y / block stay inside the secret;
    // with block 2, pixel (79, 47) of an 80 x 48 result maps to secret pixel (39, 23).
    if (result.Width() != kWidth * block || result.Height() != kHeight * block)
        return testing::AssertionFailure() << "size " << result.Width() << " x " << result.Height();
    // Integer division maps each block x block square of the result onto one secret pixel; the
    // loop stops at the first mismatch and reports its coordinates.
    for (int y = 0; y < result.Height(); ++y)
        for (int x = 0; x < result.Width(); ++x)
            if (result.Black(x, y) != secret.Black(x / block, y / block))
                return testing::AssertionFailure() << "differs at " << x << ", " << y;
    return testing::AssertionSuccess();
}

// random-column keeps the secret's size, so the xor result is compared with block 1, which means
// pixel for pixel.
TEST(Reveal, XorOfARandomColumnSetIsTheSecretExactly) {
    const TempDir dir;
    SplitSet(dir, "random-column");
    const CommandResult r = In(dir, "stack set/capa1.bmp set/capa2.bmp --reveal xor -o x.bmp");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(SecretInBlocks(Read(dir.File("x.bmp")), 1));
    // Or shows the secret's black, but its white only half white.
    ASSERT_EQ(In(dir, "stack set/capa1.bmp set/capa2.bmp -o or.bmp").exitCode, 0);
    EXPECT_FALSE(SecretInBlocks(Read(dir.File("or.bmp")), 1));
}

// The square method turns each secret pixel into 2 x 2 share pixels, so the cleaned result is
// checked at block 2.
TEST(Reveal, CleanOfASquareExpansionSetIsTheSecretByBlocks) {
    const TempDir dir;
    SplitSet(dir, "square");
    const CommandResult r = In(dir, "stack set/capa1.bmp set/capa2.bmp --reveal clean -o c.bmp");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // No --block is given here, so the 2 x 2 block printed on stdout can only come from the set
    // folder the split wrote.
    EXPECT_NE(r.out.find("Cleaned by blocks of 2 x 2 pixels"), std::string::npos) << r.out;
    EXPECT_TRUE(SecretInBlocks(Read(dir.File("c.bmp")), 2));

    // Without the set's description the block is given.
    std::filesystem::create_directory(dir.path() / "bare");
    // Only the two shares are copied, so bare/ has no set description and the block must come from
    // the command line.
    for (const char* share : {"capa1.bmp", "capa2.bmp"})
        std::filesystem::copy_file(dir.path() / "set" / share, dir.path() / "bare" / share);
    const CommandResult given =
        In(dir, "stack bare/capa1.bmp bare/capa2.bmp --reveal clean --block 2x2 -o g.bmp");
    ASSERT_EQ(given.exitCode, 0) << given.err;
    EXPECT_TRUE(SecretInBlocks(Read(dir.File("g.bmp")), 2));
    // Without either, blocks are pixels: the or stack.
    ASSERT_EQ(In(dir, "stack bare/capa1.bmp bare/capa2.bmp --reveal clean -o p.bmp").exitCode, 0);
    ASSERT_EQ(In(dir, "stack bare/capa1.bmp bare/capa2.bmp -o or.bmp").exitCode, 0);
    EXPECT_EQ(ReadFileBytes(dir.File("p.bmp")), ReadFileBytes(dir.File("or.bmp")));
}

// The set description of a size-keeping method gives a 1 x 1 block, and cleaning by single pixels
// yields exactly the or stack.
TEST(Reveal, CleanOfASizeKeepingSetIsTheOrStack) {
    const TempDir dir;
    SplitSet(dir, "random-column");
    const CommandResult r = In(dir, "stack set/capa1.bmp set/capa2.bmp --reveal clean -o c.bmp");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Cleaned by blocks of 1 x 1 pixels"), std::string::npos) << r.out;
    ASSERT_EQ(In(dir, "stack set/capa1.bmp set/capa2.bmp -o or.bmp").exitCode, 0);
    EXPECT_EQ(ReadFileBytes(dir.File("c.bmp")), ReadFileBytes(dir.File("or.bmp")));
}

// Exit code 2 marks a misused option. r.bmp must be absent after every case, so a file left behind
// by one case would also fail all the cases after it.
TEST(Reveal, AWrongModeOrBlockIsAUsageErrorAndWritesNothing) {
    const TempDir dir;
    SplitSet(dir, "random-column");
    // The cases cover an unknown mode, --reveal with no value, a block with no x, a zero side, a
    // missing side on either end, and an oversized width.
    for (const char* args : {"--reveal and", "--reveal", "--block 2", "--block 0x2", "--block 2x",
                             "--block x3", "--block 99999x2"}) {
        const CommandResult r =
            In(dir, std::string("stack set/capa1.bmp set/capa2.bmp -o r.bmp ") + args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_FALSE(std::filesystem::exists(dir.File("r.bmp"))) << args;
    }
}

} // namespace
} // namespace lumisplit::test
