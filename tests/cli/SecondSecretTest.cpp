// split --second --reveal and stack's transforms, run as a user would run
// them: which stack shows which secret, reproducible seeds, and every
// refusal with its exit status, its words and nothing written.

#include "imaging/BmpImage.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;

// Path of the command-line program from the LUMISPLIT_CLI macro; Run quotes it and the folder path
// with single quotes so the shell keeps them whole even when they contain spaces.
const std::string kCli = LUMISPLIT_CLI;

// black(x, y), y from the top.
template <class F> void SavePicture(const std::string& path, int width, int height, F black) {
    // CBmpImage takes height before width, and SetPixelBW takes the row first with rows counted
    // from the bottom, so height - 1 - y turns the top-based y that black receives into a picture
    // row.
    CBmpImage image(height, width);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixelBW(height - 1 - y, x, black(x, y) ? 1 : 0);
    // A failed write stops only this helper, not the test that called it.
    ASSERT_TRUE(image.Write(path));
}

// Each test gets a fresh TempDir and, from SetUp, three pictures: two 96 x 96 secrets and one 98 x
// 96 picture used to trip the size checks.
class CliSecondSecretTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first secret's left half is black, the second's top half.
        SavePicture(dir.File("one.bmp"), kSide, kSide, [](int x, int) { return x < kSide / 2; });
        SavePicture(dir.File("two.bmp"), kSide, kSide, [](int, int y) { return y < kSide / 2; });
        // wide.bmp is 98 x 96, so it matches neither the size of the 96 x 96 secrets nor a square;
        // the otherSize and turnOfNotSquare refusals depend on that.
        SavePicture(dir.File("wide.bmp"), kSide + 2, kSide, [](int x, int) { return x < 9; });
    }
    CommandResult Run(const std::string& arguments) const {
        return RunCommand("cd '" + dir.path().string() + "' && '" + kCli + "' " + arguments);
    }
    // How much darker a stack is over the left half than the right (across:
    // over the top half than the bottom).
    double Darker(const std::string& file, bool across) const {
        // Darker counts black pixels in each half. Index 1 collects the left half (x < 48), or the
        // top half when across is set, and the difference is divided by the area of one half, 96 *
        // 96 / 2 = 4608. A fully black left half against a white right half gives 1; equal halves
        // give 0.
        CBmpImage stack;
        EXPECT_TRUE(stack.Read(dir.File(file)));
        double black[2] = {0, 0};
        // GetPixelBW returns 'b' for black; row kSide - 1 - y converts the top-based y to the
        // bottom-based row, as SavePicture does.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                black[(across ? y : x) < kSide / 2] +=
                    stack.GetPixelBW(kSide - 1 - y, x) == 'b' ? 1 : 0;
        return (black[1] - black[0]) / (kSide * kSide / 2);
    }

    // An even side keeps the two halves equal, which lets Darker divide by kSide * kSide / 2.
    static constexpr int kSide = 96;
    TempDir dir;
};

// The split both prints the stack command that shows the second secret and records the transform
// in the set folder, where info reads it back.
TEST_F(CliSecondSecretTest, TheStraightStackShowsOneTheFlippedStackTheOther) {
    const auto split = Run("split one.bmp --second two.bmp --reveal flip-h --scheme 2-2 -o s");
    ASSERT_EQ(split.exitCode, 0) << split.err;
    EXPECT_NE(split.out.find("m = 2, contrast 1/4"), std::string::npos) << split.out;
    EXPECT_NE(split.out.find("stack s/capa1.bmp --flip-h s/capa2.bmp"), std::string::npos);
    EXPECT_NE(split.err.find("1/32 of the pairs over the second secret's black"), std::string::npos)
        << split.err;
    ASSERT_EQ(Run("stack s/capa1.bmp s/capa2.bmp -o straight.bmp").exitCode, 0);
    ASSERT_EQ(Run("stack s/capa1.bmp --flip-h s/capa2.bmp -o flipped.bmp").exitCode, 0);
    // Left against right: the first secret; top against bottom: the second.
    EXPECT_GT(Darker("straight.bmp", false), 0.2);
    EXPECT_NEAR(Darker("straight.bmp", true), 0, 0.05);
    EXPECT_GT(Darker("flipped.bmp", true), 0.2);
    EXPECT_NEAR(Darker("flipped.bmp", false), 0, 0.05);
    // The set description is read as raw bytes and searched as text for the recorded reveal
    // transform.
    const std::vector<unsigned char> description = ReadFileBytes(dir.File("s/lumisplit-set.json"));
    const std::string text(description.begin(), description.end());
    EXPECT_NE(text.find("\"reveal\": \"flip-h\""), std::string::npos) << text;
    const auto info = Run("info s");
    EXPECT_NE(info.out.find("second secret: share 2 flip-h on share 1"), std::string::npos)
        << info.out;
}

// Folders a and b are split with seed 9 and folder c with no seed, all with the same secrets and
// transform.
TEST_F(CliSecondSecretTest, TheSameSeedGivesTheSameSharesTheDefaultAFreshPair) {
    for (const char* folder : {"a", "b"})
        ASSERT_EQ(Run("split one.bmp --second two.bmp --reveal shift:5,-3 --scheme 2-2 --seed 9 "
                      "-o " +
                      std::string(folder))
                      .exitCode,
                  0);
    ASSERT_EQ(Run("split one.bmp --second two.bmp --reveal shift:5,-3 --scheme 2-2 -o c").exitCode,
              0);
    // a and b must match byte for byte. c must differ from a, which holds unless a fresh random
    // pair happens to match the seeded one.
    for (const char* share : {"/capa1.bmp", "/capa2.bmp"}) {
        EXPECT_EQ(ReadFileBytes(dir.File("a") + share), ReadFileBytes(dir.File("b") + share));
        EXPECT_NE(ReadFileBytes(dir.File("a") + share), ReadFileBytes(dir.File("c") + share));
    }
}

// One refusal of split: name becomes the parameter name of the test, which gtest allows only of
// letters, digits and underscores.
struct RefusalCase {
    const char* name;
    const char* arguments;
    // In the table, 1 is expected for refused pictures, transforms, schemes and methods, and 2 for
    // --second or --reveal given without the other.
    int exitCode;
    // Only this substring needs to appear somewhere in stderr; the rest of the message is not
    // checked.
    const char* words; // on stderr
};

// shift:0,-96 moves the share by the whole 96-pixel height, so nothing overlaps; threeParticipants
// brings its own --scheme, which the test body then leaves alone.
const RefusalCase kRefusals[] = {
    {"otherSize", "one.bmp --second wide.bmp --reveal flip-h", 1,
     "the second secret wide.bmp is 98 x 96 pixels, but the first, one.bmp, is 96 x 96"},
    {"turnOfNotSquare", "wide.bmp --second wide.bmp --reveal turn-90", 1,
     "wide.bmp is 98 x 96 pixels, not square"},
    {"shiftWithoutOverlap", "one.bmp --second two.bmp --reveal shift:0,-96", 1,
     "the shift:0,-96 moves the share off a secret of 96 x 96 pixels"},
    {"shiftNotNumeric", "one.bmp --second two.bmp --reveal shift:4,x", 1,
     "'shift:4,x' is not a reveal transform"},
    {"unknownTransform", "one.bmp --second two.bmp --reveal mirror", 1,
     "'mirror' is not a reveal transform"},
    {"unmoved", "one.bmp --second two.bmp --reveal shift:0,0", 1,
     "shift:0,0 leaves the share where it is"},
    {"threeParticipants", "one.bmp --second two.bmp --reveal flip-h --scheme k-n -n 3 -k 2", 1,
     "a second secret is shared by two participants, scheme 2-2, not (2,3)"},
    {"expansionMethod", "one.bmp --second two.bmp --reveal flip-h --method square", 1,
     "made by the size-preserving method random-column, not square"},
    {"missingSecond", "one.bmp --second none.bmp --reveal flip-h", 1, "none.bmp"},
    {"secondWithoutReveal", "one.bmp --second two.bmp", 2, "--second needs --reveal"},
    {"revealWithoutSecond", "one.bmp --reveal flip-h", 2, "--reveal needs --second"},
};

class CliSecondSecretRefusalTest : public CliSecondSecretTest,
                                   public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CliSecondSecretRefusalTest, RefusedWithItsReasonAndNothingWritten) {
    const RefusalCase& c = GetParam();
    std::string arguments = std::string("split ") + c.arguments + " -o out";
    // --scheme 2-2 is added only when a case has no scheme of its own, so the threeParticipants
    // case keeps its (2,3) scheme and is refused for it.
    if (arguments.find("--scheme") == std::string::npos)
        arguments += " --scheme 2-2";
    const auto result = Run(arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_NE(result.err.find(c.words), std::string::npos) << result.err;
    // The -o folder must not exist at all, not even empty, after a refusal.
    EXPECT_FALSE(fs::exists(dir.File("out")));
}

INSTANTIATE_TEST_SUITE_P(Cases, CliSecondSecretRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliSecondSecretTest, StackTakesATransformForTheLayerThatFollows) {
    // One black pixel at the top left of a 5 x 3 layer, laid turned and shifted.
    SavePicture(dir.File("dot.bmp"), 5, 3, [](int x, int y) { return x == 0 && y == 0; });
    SavePicture(dir.File("clear.bmp"), 5, 3, [](int, int) { return false; });
    // Lists every black pixel as "x,y " with y counted from the top, in row order, so an empty
    // string means the result has no black at all.
    const auto black = [&](const std::string& file) {
        CBmpImage image;
        EXPECT_TRUE(image.Read(dir.File(file)));
        std::string at;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                if (image.GetPixelBW(image.Height() - 1 - y, x) == 'b')
                    at += std::to_string(x) + "," + std::to_string(y) + " ";
        return at;
    };
    // The dot starts at (0,0) of a 5 x 3 layer: flip-h moves it to x = 5 - 1 - 0 = 4, flip-v to y
    // = 2, turn 180 to (4,2), and shift 2,1 to (2,1). Shift -1,0 pushes it off the left edge,
    // leaving nothing black. The last case shows that a transform applies to the layer after it
    // even when that layer comes first.
    for (const auto& [options, expected] : {std::pair{"clear.bmp --flip-h dot.bmp", "4,0 "},
                                            {"clear.bmp --flip-v dot.bmp", "0,2 "},
                                            {"clear.bmp --turn 180 dot.bmp", "4,2 "},
                                            {"clear.bmp --shift 2,1 dot.bmp", "2,1 "},
                                            {"clear.bmp --shift -1,0 dot.bmp", ""},
                                            {"--flip-h dot.bmp clear.bmp", "4,0 "}}) {
        const auto result = Run(std::string("stack ") + options + " -o out.bmp");
        ASSERT_EQ(result.exitCode, 0) << options << ": " << result.err;
        EXPECT_EQ(black("out.bmp"), expected) << options;
    }
    // A quarter turn of a 5 x 3 layer is 3 x 5: too narrow under a 5 x 3 first layer.
    const auto turned = Run("stack clear.bmp --turn 90 dot.bmp -o turned.bmp");
    EXPECT_EQ(turned.exitCode, 1);
    EXPECT_NE(turned.err.find("dot.bmp"), std::string::npos) << turned.err;
    EXPECT_FALSE(fs::exists(dir.File("turned.bmp")));
}

TEST_F(CliSecondSecretTest, StackTransformsMisgivenAreUsageErrors) {
    // Each misused transform must exit 2, put its own words on stderr and leave out.bmp unwritten;
    // -o comes first so every case ends with its own options.
    for (const auto& [options, words] :
         {std::pair{"one.bmp --turn 45 two.bmp", "--turn: '45' is not 90, 180 or 270"},
          {"one.bmp --shift 1 two.bmp", "--shift: '1' is not DX,DY in whole pixels"},
          {"one.bmp two.bmp --flip-v", "--flip-v is not followed by a layer"},
          {"one.bmp --flip-h --turn 90 two.bmp", "--turn follows another transform"},
          {"one.bmp two.bmp --turn", "--turn needs a value"}}) {
        const auto result = Run(std::string("stack -o out.bmp ") + options);
        EXPECT_EQ(result.exitCode, 2) << options;
        EXPECT_NE(result.err.find(words), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(dir.File("out.bmp")));
    }
}

} // namespace
} // namespace lumisplit::test
