// lumisplit-cli split --key from the outside: the key kept as its share of the
// new set and never rewritten, its uses counted beside it and in the new
// set's description, the warning every time, and the keys refused.

#include "SplitWorkspace.h"
#include "shares/ShareTestSupport.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;

// The warning is expected once at the start of stderr on every keyed split, before the line that
// reports the key's use count.
constexpr const char* kWarning =
    "lumisplit-cli: split: Sheets made with the same key show, laid on each other without the "
    "key, where their secrets differ. Use a key for messages that may be seen together.\n";

class CliKeySplitTest : public SplitWorkspace {
protected:
    void SetUp() override {
        Save(RandomPicture(37, 21, 1, 60), "secret.bmp");
        Save(RandomPicture(37, 21, 1, 61), "other.bmp");
        // ASSERT inside SetUp stops the test here, so no test body runs against a folder a that
        // was never made.
        ASSERT_EQ(Split(In("secret.bmp") + " --scheme 2-2 -o " + In("a")).exitCode, 0);
    }
    // Reads a whole file from the test folder as text, used for the use-count files and the set
    // descriptions.
    std::string Text(const std::string& name) const {
        std::ifstream in(dir.File(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The pixels of a share, as black flags.
    std::vector<bool> Pixels(const std::string& name) const {
        CBmpImage share;
        EXPECT_TRUE(share.Read(dir.File(name)));
        std::vector<bool> black;
        for (int y = 0; y < share.Height(); ++y)
            for (int x = 0; x < share.Width(); ++x)
                black.push_back(share.GetPixelBW(y, x) == 'b');
        return black;
    }
};

// A count that cannot be written (here a folder stands where it goes) is told,
// and the set made stays: the key was used all the same.
TEST_F(CliKeySplitTest, ACountThatCannotBeWrittenIsToldAndTheSetStays) {
    // A directory placed at the use-count path makes writing the count fail, while the split
    // itself can still succeed.
    fs::create_directory(dir.File("a/capa1.bmp.uses"));
    const auto keyed =
        Split(In("other.bmp") + " --key " + In("a/capa1.bmp") + " --scheme 2-2 -o " + In("b"));
    ASSERT_EQ(keyed.exitCode, 0) << keyed.err;
    EXPECT_NE(keyed.err.find("The key's use count " + dir.File("a/capa1.bmp.uses") +
                             " could not be written"),
              std::string::npos)
        << keyed.err;
    // Even with the count unwritten, share 1 of set b must be the key's pixels unchanged.
    EXPECT_EQ(Pixels("b/capa1.bmp"), Pixels("a/capa1.bmp"));
    EXPECT_TRUE(fs::is_regular_file(dir.File("b/lumisplit-set.json")));
}

TEST_F(CliKeySplitTest, KeepsTheKeyAsItsShareAndCountsEveryUse) {
    // A byte snapshot of the key, compared at the end to show that two keyed splits never rewrote
    // it.
    const auto keyBytes = ReadFileBytes(dir.File("a/capa1.bmp"));
    const std::string keyedSet = In("other.bmp") + " --key " + In("a/capa1.bmp");
    const auto first = Split(keyedSet + " --scheme 2-2 -o " + In("b"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // On the first use stderr must be exactly the warning plus the count line, with the singular
    // "1 time".
    EXPECT_EQ(first.err, std::string(kWarning) + "lumisplit-cli: split: " +
                             dir.File("a/capa1.bmp") + " has now been used as a key 1 time.\n");
    EXPECT_EQ(Pixels("b/capa1.bmp"), Pixels("a/capa1.bmp"));
    // The count lives beside the key as a file holding the number and a newline.
    EXPECT_EQ(Text("a/capa1.bmp.uses"), "1\n");

    // The key as share 2 of a (3,3) set: the count goes on.
    const auto second = Split(keyedSet + " --key-participant 2 --scheme n-n -n 3 -o " + In("c"));
    // With --key-participant 2 and an n-n scheme of 3 shares, the key must reappear as
    // c/capa2.bmp, and the count goes on to 2.
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.err.find(kWarning), std::string::npos);
    EXPECT_NE(second.err.find("has now been used as a key 2 times."), std::string::npos);
    EXPECT_EQ(Pixels("c/capa2.bmp"), Pixels("a/capa1.bmp"));
    EXPECT_EQ(Text("a/capa1.bmp.uses"), "2\n");
    EXPECT_EQ(ReadFileBytes(dir.File("a/capa1.bmp")), keyBytes);

    // Each new set names the key's set, the key's place and the use.
    const std::string original = Text("a/lumisplit-set.json");
    // Adding 10 skips the `"setId": "` prefix, which is 10 characters, so id points at the first
    // character of the id itself.
    const std::size_t id = original.find("\"setId\": \"") + 10;
    const std::string setId = original.substr(id, original.find('"', id) - id);
    // Set b took the key as share 1 by default on its first use; set c took it as share 2 on its
    // second use.
    for (const auto& [folder, participant, use] : {std::tuple{"b", 1, 1}, std::tuple{"c", 2, 2}}) {
        SCOPED_TRACE(folder);
        // The search is for exact text, newlines and indentation included, so any change to how
        // the description is laid out fails this check.
        EXPECT_NE(Text(std::string(folder) + "/lumisplit-set.json")
                      .find("\"key\": {\n    \"setId\": \"" + setId +
                            "\",\n    \"participant\": " + std::to_string(participant) +
                            ",\n    \"use\": " + std::to_string(use) + "\n  }"),
                  std::string::npos);
    }
}

struct KeyErrorCase {
    const char* arguments; // {key}, {secret}, {wide} and {cover} stand for files
    int exitCode;
    const char* message; // the first line on stderr
};

// Reuses the key set a from CliKeySplitTest and runs once for each KeyErrorCase.
class CliKeyErrorTest : public CliKeySplitTest,
                        public ::testing::WithParamInterface<KeyErrorCase> {};

TEST_P(CliKeyErrorTest, RefusedWithTheFileAndTheReasonAndNothingWritten) {
    Save(RandomPicture(37, 21, 24, 62), "colour.bmp");
    Save(RandomPicture(74, 42, 1, 63), "wide.bmp");
    // The square-method set sq supplies the {square} key and the set id that the {square} message
    // quotes.
    ASSERT_EQ(Split(In("secret.bmp") + " --scheme 2-2 --method square -o " + In("sq")).exitCode, 0);
    std::string arguments = GetParam().arguments;
    std::string message = GetParam().message;
    // Every token in the arguments or the message is replaced, not only the four named in
    // KeyErrorCase.
    for (const auto& [token, file] :
         {std::pair{"{key}", "a/capa1.bmp"}, std::pair{"{secret}", "other.bmp"},
          std::pair{"{colour}", "colour.bmp"}, std::pair{"{wide}", "wide.bmp"},
          std::pair{"{square}", "sq/capa1.bmp"}, std::pair{"{a}", "a"},
          std::pair{"{missing}", "missing.bmp"}}) {
        // Turning the token into a std::string gives name.size() as the length that replace
        // removes.
        const std::string name = token;
        // Arguments take each path in the form In produces, while the expected message takes the
        // plain dir.File path.
        for (std::size_t at; (at = arguments.find(name)) != std::string::npos;)
            arguments.replace(at, name.size(), In(file));
        for (std::size_t at; (at = message.find(name)) != std::string::npos;)
            message.replace(at, name.size(), dir.File(file));
    }
    const std::string square = Text("sq/lumisplit-set.json");
    const std::size_t id = square.find("\"setId\": \"") + 10;
    // Only the first {id} is replaced; the square-key case is the one message that has it.
    if (const std::size_t at = message.find("{id}"); at != std::string::npos)
        message.replace(at, 4, square.substr(id, square.find('"', id) - id));
    // A snapshot of the key set's other share, so the test can check that a refused run leaves set
    // a untouched.
    const auto before = ReadFileBytes(dir.File("a/capa2.bmp"));
    // The case that names its own folder with -o gets no " -o out" added; every other case writes
    // to out, which must then not exist.
    const bool folderGiven = arguments.find(" -o ") != std::string::npos;
    const auto result = Split(arguments + (folderGiven ? "" : " -o " + In("out")));
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    // Only the first line of stderr is compared with the expected message.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), message);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
    // A refused split must not count a use of either key.
    EXPECT_FALSE(fs::exists(dir.path() / "a/capa1.bmp.uses"));
    EXPECT_FALSE(fs::exists(dir.path() / "sq/capa1.bmp.uses"));
    EXPECT_EQ(ReadFileBytes(dir.File("a/capa2.bmp")), before);
}

// Cases are named case0, case1 and so on by their place in the list.
INSTANTIATE_TEST_SUITE_P(
    Errors, CliKeyErrorTest,
    ::testing::Values(
        KeyErrorCase{"{secret} --scheme 2-2 --key-participant 2", 2,
                     "lumisplit-cli: split: --key-participant is for a key share (--key)"},
        KeyErrorCase{"{secret} --scheme 2-2 --key {key} --key-participant two", 2,
                     "lumisplit-cli: split: --key-participant: 'two' is not a share number"},
        KeyErrorCase{"{secret} --scheme 2-2 --key {key} --key {key}", 2,
                     "lumisplit-cli: split: --key is given twice"},
        KeyErrorCase{"{secret} --scheme 2-2 --key {missing}", 1,
                     "lumisplit-cli: ERROR: Cannot open {missing}: No such file or directory"},
        KeyErrorCase{"{secret} --scheme 2-2 --key {colour}", 1,
                     "lumisplit-cli: Cannot split with the key {colour}: it is not a share (24 "
                     "bits per pixel; a share is a 1-bit BMP picture)."},
        KeyErrorCase{"{secret} --scheme 2-2 --key {key} --key-participant 3", 1,
                     "lumisplit-cli: Cannot split with a key as share 3: the scheme has shares 1 "
                     "to 2."},
        KeyErrorCase{"{wide} --scheme 2-2 --key {key}", 1,
                     "lumisplit-cli: Cannot split with the key {key}: it is 37 x 21 pixels, but "
                     "this split's shares are 74 x 42 (a key of another secret size, module or "
                     "pixel expansion)."},
        KeyErrorCase{"{secret} --scheme 2-2 --method extended-size --cover {secret} --cover "
                     "{secret} --key {key}",
                     1,
                     "lumisplit-cli: Cannot split with a key by the method extended-size: only "
                     "random-column, sampling, square, smallest-filler and smallest take a key, "
                     "and threshold schemes of up to 9 shares."},
        KeyErrorCase{"{wide} --scheme 2-2 --key {square}", 1,
                     "lumisplit-cli: Cannot split with the key {square}: it is a share of set "
                     "{id}, made by square, m = 2; a key for this split must be made by "
                     "random-column, its share black at 1 in 2 pixels."},
        KeyErrorCase{"{secret} --scheme 2-2 --key {key} -o {a}", 1,
                     "lumisplit-cli: Cannot split: the share set would be written over {key}, "
                     "which this split reads ({key} is the same file); nothing was written. "
                     "Choose another folder for the shares."}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
} // namespace lumisplit::test
