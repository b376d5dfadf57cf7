// lumisplit-cli align, run as a user would run it.

#include "align/AlignFixtures.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lumisplit::test {
namespace {

// The built binary's path, from LUMISPLIT_CLI, pasted unquoted into every shell command line
// below.
const std::string kCli = LUMISPLIT_CLI;
// Size of the split shares; the first test expects the stack to keep exactly this size, the frame
// of a.bmp.
constexpr int kWidth = 96;
constexpr int kHeight = 80;

// ASSERT_TRUE in this void helper returns only from Put on a failed write, so the caller goes on
// writing the remaining files.
void Put(const TempDir& dir, const std::string& name, const CBmpImage& picture) {
    ASSERT_TRUE(picture.Write(dir.File(name)));
}

// The shares the tests align, written once: a.bmp and b.bmp a (2,2) pair,
// b.bmp found 9 pixels left of and 14 below a.bmp's corner.
const TempDir& Shares() {
    // Function-local statics: the directory and its files last for the whole test binary, and the
    // initialiser runs once however many tests call Shares().
    static const TempDir dir;
    static const bool written = [] {
        // One (2,2) split feeds a.bmp, b.bmp, turned.bmp and both enlarged files, so each pairing
        // below uses shares of the same secret.
        const ShareSet pair = SplitForAlign(0, 2, AlignSecret(kWidth, kHeight), 21);
        Put(dir, "a.bmp", pair[0]);
        // The -9, 14 passed to Found are the offset that the first test expects the CLI to report.
        Put(dir, "b.bmp", Picture(Found(pair[1], -9, 14, 1, 4)));
        // pair[1] turned by 90 degrees and not moved, hence the 0, 0 offset reported together with
        // the turn.
        Put(dir, "turned.bmp",
            Picture(align::Oriented(align::GridOf(pair[1]), align::Orientation::kTurn90)));
        // Two noise pictures made with different third arguments, expected to show nothing when
        // aligned.
        Put(dir, "noise1.bmp", Picture(Noise(kWidth, kHeight, 1)));
        Put(dir, "noise2.bmp", Picture(Noise(kWidth, kHeight, 2)));
        // Two of three shares from each of two splits that differ in the first argument (0, then
        // 2); the refusal table expects neither pair to show anything.
        const ShareSet three = SplitForAlign(0, 3, AlignSecret(kWidth, kHeight), 22);
        Put(dir, "three1.bmp", three[0]);
        Put(dir, "three2.bmp", three[1]);
        const ShareSet expanded = SplitForAlign(2, 3, AlignSecret(kWidth, kHeight), 23);
        Put(dir, "expanded1.bmp", expanded[0]);
        Put(dir, "expanded2.bmp", expanded[1]);
        // A 10 x 10 picture, refused for its too few modules when paired with a.bmp.
        Put(dir, "tiny.bmp", Picture(Noise(10, 10, 3)));
        // The two shares of the pair enlarged by different factors, 3 and 5, so their modules
        // differ.
        Put(dir, "enlarged3.bmp", Picture(Enlarged(pair[0], 3)));
        Put(dir, "enlarged5.bmp", Picture(Enlarged(pair[1], 5)));
        WriteFileBytes(dir.File("empty.bmp"), {});
        return true;
    }();
    static_cast<void>(written);
    return dir;
}

// Runs inside the shares' directory, so args name shares bare, and writes the stack into out, a
// separate directory the refusal tests expect to stay empty.
CommandResult Align(const TempDir& out, const std::string& args) {
    return RunCommand("cd " + Shares().path().string() + " && " + kCli + " align " + args + " -o " +
                      out.File("stack.bmp"));
}

TEST(AlignCli, FindsThePlaceAndWritesTheStackInTheFirstSharesFrame) {
    const TempDir out;
    const CommandResult r = Align(out, "a.bmp b.bmp");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // b.bmp was placed 9 left of and 14 below a.bmp's corner, so the report must give exactly -9,
    // 14 with no change of orientation.
    EXPECT_NE(r.out.find("Offset: -9, 14 (the top-left pixel of b.bmp on a.bmp, as it is)"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Modules: 1 x 1 pixels, 1 x 1 pixels"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("margin"), std::string::npos) << r.out;
    CBmpImage stack;
    ASSERT_TRUE(stack.Read(out.File("stack.bmp")));
    ASSERT_EQ(stack.Width(), kWidth);
    ASSERT_EQ(stack.Height(), kHeight);
    // Where b.bmp covers a.bmp the secret's black is all black.
    const align::BitGrid stacked = align::GridOf(stack);
    const align::BitGrid secret = align::GridOf(AlignSecret(kWidth, kHeight));
    // b.bmp's top-left sits at (-9, 14) on a.bmp, so it covers rows 14 to 79 and columns -9 to 86:
    // with kWidth 96, that is x < 87.
    for (int y = 14; y < kHeight; ++y)
        for (int x = 0; x < kWidth - 9; ++x)
            if (secret.Black(x, y)) {
                ASSERT_TRUE(stacked.Black(x, y)) << x << ", " << y;
            }
}

TEST(AlignCli, ATurnedShareIsFoundOnlyWithSearch) {
    const TempDir out;
    // Only with flip and turn among the searched orientations can the turned share match.
    const CommandResult searched = Align(out, "a.bmp turned.bmp --search flip,turn");
    ASSERT_EQ(searched.exitCode, 0) << searched.err;
    EXPECT_NE(searched.out.find("Offset: 0, 0 (the top-left pixel of turned.bmp on a.bmp, "
                                "turned 90 degrees anticlockwise)"),
              std::string::npos)
        << searched.out;
    const TempDir none;
    // Without --search the turned share is refused with exit status 1, and no stack file appears.
    const CommandResult plain = Align(none, "a.bmp turned.bmp");
    EXPECT_EQ(plain.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(none.File("stack.bmp")));
}

struct RefusalCase {
    const char* name;
    const char* args;
    const char* said; // in the message on stderr
};

// Each row pairs command arguments with a piece of the expected stderr message; the name also
// becomes the instantiated test's name.
const RefusalCase kRefusals[] = {
    {"unrelated", "noise1.bmp noise2.bmp",
     "No alignment of noise1.bmp and noise2.bmp shows anything"},
    {"forbidden", "three1.bmp three2.bmp",
     "No alignment of three1.bmp and three2.bmp shows anything"},
    {"forbidden_expanded", "expanded1.bmp expanded2.bmp",
     "No alignment of expanded1.bmp and expanded2.bmp shows anything: where they match best they "
     "differ alike all over"},
    {"empty", "empty.bmp a.bmp", "empty.bmp"},
    {"missing", "a.bmp missing.bmp", "missing.bmp"},
    {"smaller_than_a_module", "a.bmp tiny.bmp", "Cannot align tiny.bmp: it has 10 x 10 modules"},
    {"modules_differ", "enlarged3.bmp enlarged5.bmp",
     "the first is enlarged 3 x 3 pixels a module, the second 5 x 5"},
};

class AlignRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(AlignRefusals, ExitOneNameTheFileAndWriteNothing) {
    const TempDir out;
    const CommandResult r = Align(out, GetParam().args);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    // The message must contain the case's text, which names the offending file or files.
    EXPECT_NE(r.err.find(GetParam().said), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Offset"), std::string::npos) << r.out;
    // The output directory starts empty, so an empty directory afterwards shows that nothing, not
    // even a partial stack, was written.
    EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

INSTANTIATE_TEST_SUITE_P(Table, AlignRefusals, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Works on copies in its own directory, so the shared shares stay untouched even if a.bmp were
// overwritten.
TEST(AlignCli, TheStackNeverReplacesAShare) {
    const TempDir dir;
    std::filesystem::copy_file(Shares().File("a.bmp"), dir.File("a.bmp"));
    std::filesystem::copy_file(Shares().File("b.bmp"), dir.File("b.bmp"));
    const std::vector<unsigned char> before = ReadFileBytes(dir.File("a.bmp"));
    // The output is spelled ./a.bmp, not a.bmp, so the CLI must see the same file under a
    // different spelling.
    const CommandResult r =
        RunCommand("cd " + dir.path().string() + " && " + kCli + " align a.bmp b.bmp -o ./a.bmp");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("written over a.bmp, one of the shares"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(dir.File("a.bmp")), before);
}

TEST(AlignCli, AWrongCommandLineIsAUsageError) {
    // One share, three shares, an unknown search term, --search without a value and an unknown
    // option: each must exit 2, even without -o.
    for (const char* args : {"a.bmp", "a.bmp b.bmp c.bmp", "a.bmp b.bmp --search spin",
                             "a.bmp b.bmp --search", "a.bmp b.bmp --sideways"}) {
        const CommandResult r =
            RunCommand("cd " + Shares().path().string() + " && " + kCli + " align " + args);
        EXPECT_EQ(r.exitCode, 2) << args;
    }
}

} // namespace
} // namespace lumisplit::test
