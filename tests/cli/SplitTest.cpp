// lumisplit-cli split from the outside: files written, names printed, seeds,
// and the command-line and input errors with their exit codes.

#include "SplitWorkspace.h"
#include "shares/ShareTestSupport.h"
#include "support/BmpFixture.h"
#include "support/GiantPictures.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;

// A fixture built on SplitWorkspace, whose Save, Split, In and dir these tests use. The secret and
// cover2 are both 37 x 21; cover1 is 40 x 30.
class CliSplitTest : public SplitWorkspace {
protected:
    void SetUp() override {
        Save(RandomPicture(37, 21, 1, 60), "secret.bmp");
        Save(RandomPicture(40, 30, 24, 61), "cover1.bmp");
        Save(RandomPicture(37, 21, 8, 62), "cover2.bmp");
    }
};

TEST_F(CliSplitTest, WritesTheSharesAndPrintsTheirPaths) {
    // -o a/b names a folder two levels down that does not exist yet; the shares are written inside
    // it.
    const auto result = Split(In("secret.bmp") + " --scheme n-n -n 3 -o " + In("a/b"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The exact stdout for (3,3): three share paths, then m = 4 and contrast 1/4. stderr must be
    // empty.
    EXPECT_EQ(result.out, dir.File("a/b/capa1.bmp") + "\n" + dir.File("a/b/capa2.bmp") + "\n" +
                              dir.File("a/b/capa3.bmp") + "\n" +
                              "m = 4, contrast 1/4 (classic construction)\n");
    EXPECT_EQ(result.err, "");
    CBmpImage share;
    ASSERT_TRUE(share.Read(dir.File("a/b/capa3.bmp")));
    // The default method keeps the secret's 37 x 21 size.
    EXPECT_EQ(share.Width(), 37);
    EXPECT_EQ(share.Height(), 21);
}

// s1 and s2 share a seed but use different thread counts and must match, so the result cannot
// depend on threads. r1 and r2 have no seed and must differ.
TEST_F(CliSplitTest, SameSeedSameSharesOnAnyThreadsWithoutSeedFreshOnes) {
    const std::string base = In("secret.bmp") + " --scheme 2-2 --method smallest-filler";
    ASSERT_EQ(Split(base + " --seed 99 --threads 1 -o " + In("s1")).exitCode, 0);
    ASSERT_EQ(Split(base + " --seed 99 --threads 3 -o " + In("s2")).exitCode, 0);
    ASSERT_EQ(Split(base + " -o " + In("r1")).exitCode, 0);
    ASSERT_EQ(Split(base + " -o " + In("r2")).exitCode, 0);
    for (const char* name : {"capa1.bmp", "capa2.bmp"}) {
        const auto seeded = ReadFileBytes(dir.File(std::string("s1/") + name));
        // If both reads came back empty, the equality below would pass without testing anything;
        // this check rules that out.
        ASSERT_FALSE(seeded.empty());
        EXPECT_EQ(seeded, ReadFileBytes(dir.File(std::string("s2/") + name)));
        EXPECT_NE(ReadFileBytes(dir.File(std::string("r1/") + name)),
                  ReadFileBytes(dir.File(std::string("r2/") + name)));
    }
}

TEST_F(CliSplitTest, MethodNamesAndIndexesAgree) {
    // Index i must pick names[i], so the order here is the order of the method numbers 0 to 6.
    const char* names[] = {"random-column", "sampling",      "square",         "smallest-filler",
                           "smallest",      "extended-size", "extended-detail"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(names[i]);
        // Methods 5 and 6 take one --cover per participant, which means two covers for these two
        // participants.
        const std::string covers =
            i >= 5 ? std::string(" --cover ") + In("cover1.bmp") + " --cover " + In("cover2.bmp")
                   : "";
        const std::string base = In("secret.bmp") + " --scheme k-n -n 2 -k 2 --seed 5" + covers;
        const std::string byName = std::string("n") + std::to_string(i);
        const std::string byIndex = std::string("i") + std::to_string(i);
        ASSERT_EQ(Split(base + " --method " + names[i] + " -o " + In(byName)).exitCode, 0);
        ASSERT_EQ(Split(base + " --method " + std::to_string(i) + " -o " + In(byIndex)).exitCode,
                  0);
        // The two splits use the same seed, so the same method gives the same bytes; only capa2 is
        // compared.
        EXPECT_EQ(ReadFileBytes(dir.File(byName + "/capa2.bmp")),
                  ReadFileBytes(dir.File(byIndex + "/capa2.bmp")));
    }
}

// Every method takes the optimal matrices, and a scheme the classic
// construction refuses as too large splits at once.
TEST_F(CliSplitTest, OptimalConstructionServesEveryMethod) {
    // Methods 0 to 4 run (3,5) with no covers; the extended methods need a cover per participant
    // and run (2,2) with the two covers.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const bool extended = i >= 5;
        const std::string scheme = extended ? " --scheme k-n -n 2 -k 2 --cover " +
                                                  In("cover1.bmp") + " --cover " + In("cover2.bmp")
                                            : " --scheme k-n -n 5 -k 3";
        const auto result = Split(In("secret.bmp") + scheme + " --construction optimal --method " +
                                  std::to_string(i) + " -o " + In("m" + std::to_string(i)));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(result.out.ends_with(extended ? "m = 2, contrast 1/2 (optimal construction)\n"
                                                  : "m = 8, contrast 1/8 (optimal construction)\n"))
            << result.out;
    }
    // The classic construction refuses (6,8) as too large, but the optimal one splits it, with m =
    // 198, and the eighth share is written.
    const auto large =
        Split(In("secret.bmp") + " --scheme k-n -n 8 -k 6 --construction optimal -o " + In("l"));
    ASSERT_EQ(large.exitCode, 0) << large.err;
    EXPECT_TRUE(large.out.ends_with("m = 198, contrast 1/99 (optimal construction)\n"));
    EXPECT_TRUE(fs::exists(dir.File("l/capa8.bmp")));
}

// A dense structure on nine participants whose optimal pair is kept as
// counts only: the random-column method splits it, an expansion method is
// refused naming the bound and that method, and writes nothing.
TEST_F(CliSplitTest, AnOptimalPairKeptAsCountsOnlyIsSplitByRandomColumns) {
    // A general structure on nine participants: 34 sets separated by semicolons, each a list of
    // participant numbers from 1 to 9.
    const std::string structure =
        " --scheme general -n 9 --construction optimal --sets '2 3 4 8;1 2 6 8 9;1 3 6 7;"
        "2 4 6 7 9;1 2 8 9;1 2 7 8 9;1 5 8 9;3 4 6 8 9;1 3 8 9;4 6 7;1 3 4;1 3 7;1 3 4 5 9;"
        "4 5 6;4 5 7 8;2 3 4 6 8;5 8 9;3 5 6 9;1 2 5 6 8;1 3 6 7 9;2 8 9;3 5 6 8;1 2 6 9;6 8 9;"
        "1 4 6;2 3 4 6 7;2 4 5 6 9;1 4 7 9;1 2 4 7 8;3 5 8 9;1 4 6 7 9;1 2 4 8;1 2 4 5 8;"
        "1 3 4 5'";
    const auto drawn =
        Split(In("secret.bmp") + structure + " --method random-column -o " + In("drawn"));
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    EXPECT_TRUE(fs::exists(dir.File("drawn/capa9.bmp")));
    EXPECT_NE(drawn.out.find("(optimal construction)"), std::string::npos) << drawn.out;
    const auto expanded =
        Split(In("secret.bmp") + structure + " --method square -o " + In("expanded"));
    // The expansion method is refused with exit 1. The message must name the 1000000 bound and
    // point to random-column, and no output folder may be made.
    EXPECT_EQ(expanded.exitCode, 1);
    for (const char* named : {"more than the 1000000", "(random-column) takes this structure"})
        EXPECT_NE(expanded.err.find(named), std::string::npos) << expanded.err;
    EXPECT_FALSE(fs::exists(dir.File("expanded")));
}

// --help exits 0 and must mention every listed option, a method name, and the warning about seeds.
TEST_F(CliSplitTest, HelpNamesEveryOptionAndWarnsAboutSeeds) {
    const auto result = Split("--help");
    EXPECT_EQ(result.exitCode, 0);
    for (const char* word : {"--scheme", "--sets", "--construction", "--method", "--cover",
                             "-o DIR", "--seed", "--threads", "extended-detail", "NOT secret"})
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
}

// One split error: the arguments and the expected first line of stderr, which may contain the
// tokens {secret}, {cover}, {missing} and {big}.
struct ErrorCase {
    const char* arguments; // {secret} and {cover} stand for the files
    int exitCode;
    const char* message; // the first line on stderr
};

class CliSplitErrorTest : public CliSplitTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CliSplitErrorTest, ExitsWithItsCodeAndMessage) {
    std::string arguments = GetParam().arguments;
    std::string message = GetParam().message;
    // big.bmp is 1000 x 1000 and is written only for the case that uses it. With square and 9
    // participants, each side of a share becomes 256000 pixels, as the expected message states.
    if (arguments.find("{big}") != std::string::npos)
        Save(CBmpImage(1000, 1000), "big.bmp");
    // Tokens in the arguments become quoted paths for the shell; tokens in the message become bare
    // paths, as the program prints them.
    for (const auto& [token, file] :
         {std::pair{"{secret}", "secret.bmp"}, std::pair{"{cover}", "cover1.bmp"},
          std::pair{"{missing}", "missing.bmp"}, std::pair{"{big}", "big.bmp"}}) {
        const std::string name = token;
        // Each find-and-replace loop runs until the token no longer occurs, so a token used twice
        // is replaced both times.
        for (std::size_t at; (at = arguments.find(name)) != std::string::npos;)
            arguments.replace(at, name.size(), In(file));
        for (std::size_t at; (at = message.find(name)) != std::string::npos;)
            message.replace(at, name.size(), dir.File(file));
    }
    const fs::path before = fs::current_path();
    // The working directory is process-wide; it is set to dir so that a share written without -o
    // would land where the final check looks, and it is restored right after the run.
    fs::current_path(dir.path()); // where the shares would go: nothing may be written
    const auto result = Split(arguments);
    fs::current_path(before);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    // Only the first line of stderr is compared; if stderr has no newline, find returns npos and
    // substr takes the whole string.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), message);
    EXPECT_EQ(result.out, "");
    // No share may appear in the working directory, and stdout must be empty.
    EXPECT_FALSE(fs::exists(dir.path() / "capa1.bmp"));
}

// Cases are named by index, case0 to case19. 18446744073709551616 is 2^64, one past the largest
// seed allowed. The last case gives an existing file as -o.
INSTANTIATE_TEST_SUITE_P(
    Errors, CliSplitErrorTest,
    ::testing::Values(
        ErrorCase{"--scheme 2-2", 2,
                  "lumisplit-cli: split: no secret picture given (SECRET, --qr TEXT or --text "
                  "TEXT)"},
        ErrorCase{"{secret} {cover} --scheme 2-2", 2,
                  "lumisplit-cli: split: only one secret picture, but '{cover}' follows "
                  "'{secret}'"},
        ErrorCase{"{secret} --scheme 2-2 --method 7", 2,
                  "lumisplit-cli: split: unknown method '7' (use 0 to 6 or a name from --help)"},
        ErrorCase{"{secret} --scheme 2-2 --method", 2,
                  "lumisplit-cli: split: --method needs a value"},
        ErrorCase{"{secret} --scheme 2-2 --seed -1", 2,
                  "lumisplit-cli: split: --seed: '-1' is not a number from 0 to 2^64-1"},
        ErrorCase{"{secret} --scheme 2-2 --seed 18446744073709551616", 2,
                  "lumisplit-cli: split: --seed: '18446744073709551616' is not a number from 0 "
                  "to 2^64-1"},
        ErrorCase{"{secret} --scheme 2-2 --seed 1 --seed 1", 2,
                  "lumisplit-cli: split: --seed is given twice"},
        ErrorCase{"{secret} --scheme 2-2 --threads 0", 2,
                  "lumisplit-cli: split: --threads: '0' is not a number from 1 to 256"},
        ErrorCase{"{secret} --scheme 2-2 --threads two", 2,
                  "lumisplit-cli: split: --threads: 'two' is not a number from 1 to 256"},
        ErrorCase{"{secret} --scheme 2-2 --threads 2 --threads 2", 2,
                  "lumisplit-cli: split: --threads is given twice"},
        ErrorCase{"{secret} --scheme 2-2 --method 0 --method square", 2,
                  "lumisplit-cli: split: --method is given twice"},
        ErrorCase{"{secret} --scheme 2-2 -o a -o b", 2, "lumisplit-cli: split: -o is given twice"},
        ErrorCase{"{secret} --scheme 2-2 -o ''", 2, "lumisplit-cli: split: -o needs a folder name"},
        ErrorCase{"{secret} --scheme 2-2 --fast", 2,
                  "lumisplit-cli: split: unknown option '--fast'"},
        ErrorCase{"{secret} --scheme 2-2 --cover {cover}", 2,
                  "lumisplit-cli: split: --cover is only for the methods extended-size and "
                  "extended-detail"},
        ErrorCase{"{secret} --scheme 2-n -n 3 --method extended-size --cover {cover}", 2,
                  "lumisplit-cli: split: this method needs one --cover per participant (3), but "
                  "1 were given"},
        ErrorCase{"{secret}", 2, "lumisplit-cli: split: --scheme is required"},
        ErrorCase{"{missing} --scheme 2-2", 1,
                  "lumisplit-cli: ERROR: Cannot open {missing}: No such file or directory"},
        ErrorCase{"{big} --scheme n-n -n 9 --method square", 1,
                  "lumisplit-cli: Cannot split: the shares would be 256000 x 256000 pixels each "
                  "(70313 MiB for 9 shares), over the limit of 1024 MiB per share and 2048 MiB "
                  "per share set."},
        ErrorCase{
            "{secret} --scheme 2-2 --method sampling -o {cover}", 1,
            "lumisplit-cli: Cannot make the folder {cover} for the shares: Not a directory."}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Odd inputs and limits: each refused with exit 1 and a message, nothing left
// behind, and no wait on a pipe that nobody writes.
TEST_F(CliSplitTest, APipeOrAFolderAsThePictureIsRefusedAtOnce) {
    // A FIFO with no writer blocks a plain open for reading, so a hang here would mean the program
    // opened the pipe before checking what kind of file it is.
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "folder");
    for (const char* name : {"pipe", "folder"}) {
        const auto result = Split(In(name) + " --scheme 2-2 -o " + In("out"));
        EXPECT_EQ(result.exitCode, 1) << name;
        EXPECT_NE(result.err.find(dir.File(name)), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(dir.path() / "out")) << name;
        // stack must refuse the same inputs with exit 1 and write no result.
        const auto stacked =
            RunCommand(std::string(LUMISPLIT_CLI) + " stack " + In(name) + " -o " + In("r.bmp"));
        EXPECT_EQ(stacked.exitCode, 1) << name;
        EXPECT_FALSE(fs::exists(dir.path() / "r.bmp")) << name;
    }
}

TEST_F(CliSplitTest, AFileSizeLimitIsAFailedWriteNotASilentDeath) {
    // The ulimit makes the shell's child processes hit the file-size limit while writing a share.
    // Going past that limit raises SIGXFSZ, which ends a process unless handled; the test expects
    // exit 1 and messages instead.
    Save(RandomPicture(2000, 2000, 1, 63), "large.bmp"); // shares of about 500 KB each
    const auto result = RunCommand("ulimit -f 50; " + std::string(LUMISPLIT_CLI) + " split " +
                                   In("large.bmp") + " --scheme 2-2 -o " + In("out"));
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // The fixed first line, then which file and why.
    for (const char* part :
         {"ERROR: Can't write image!\n", "File too large", "capa1.bmp could not be written"})
        EXPECT_NE(result.err.find(part), std::string::npos) << part << "\n" << result.err;
    EXPECT_FALSE(fs::exists(dir.path() / "out")); // the folder it made is gone again
}

TEST_F(CliSplitTest, AFailedWriteTakesAwayTheFoldersItMade) {
    // A share's name is too long for the file system: the write fails after -o made a/b/c.
    const std::string tooLong(300, 'x');
    const auto result = Split(In("secret.bmp") + " --scheme 2-2 -o " + In("a/b/" + tooLong));
    EXPECT_EQ(result.exitCode, 1);
    // The whole chain a/b is removed, not only the deepest folder.
    EXPECT_FALSE(fs::exists(dir.path() / "a"));
}

// A set larger than the free space of its disk is refused before anything is
// written, with both figures, and the older set there stays: on a 1 MiB tmpfs
// mounted in a mount namespace of our own, where the system lets a user make one.
TEST_F(CliSplitTest, ASetThatWouldFillTheDiskIsRefusedBeforeWriting) {
    // The probe runs true in a new user and mount namespace; if that fails, the tmpfs below cannot
    // be mounted and the test is skipped.
    if (RunCommand("unshare -rm true").exitCode != 0)
        GTEST_SKIP() << "no mount namespace for this user (unshare -rm), so no small disk to fill";
    Save(RandomPicture(2000, 2000, 1, 64), "large.bmp"); // three shares of about 500 KB
    fs::create_directory(dir.path() / "disk");
    const std::string cli = LUMISPLIT_CLI;
    // Inside the namespace: mount a 1 MiB tmpfs, split the small secret onto it, copy capa1 aside,
    // try a 2000 x 2000 (3,3) split onto the same disk, then print the exit status, list the disk
    // and compare capa1 with its copy. \$ keeps $? for the inner sh instead of letting the outer
    // shell expand it.
    const std::string script =
        "mount -t tmpfs -o size=1m tmpfs " + In("disk") + " && " + cli + " split " +
        In("secret.bmp") + " --scheme 2-2 -o " + In("disk") + " >/dev/null && cp " +
        In("disk/capa1.bmp") + " " + In("before.bmp") + " && " + cli + " split " + In("large.bmp") +
        " --scheme n-n -n 3 -o " + In("disk") + "; echo exit \\$?; ls -A " + In("disk") +
        "; cmp -s " + In("disk/capa1.bmp") + " " + In("before.bmp") + " && echo unchanged";
    const auto result = RunCommand("unshare -rm sh -c \"" + script + "\"");
    // The refused split must exit 1 and leave the earlier set exactly as it was: its two shares
    // and lumisplit-set.json, with capa1 unchanged.
    EXPECT_EQ(result.out, "exit 1\ncapa1.bmp\ncapa2.bmp\nlumisplit-set.json\nunchanged\n")
        << result.err;
    EXPECT_NE(result.err.find("it takes 2 MiB and the disk there has only 0 MiB free; nothing was "
                              "written"),
              std::string::npos)
        << result.err;
}

// Over-budget layers and covers are refused from their headers, before any
// pixel is read: exit 1 at once, nothing written. (BMP layers alone are
// stacked a band of rows at a time: no budget weighs them.)
TEST_F(CliSplitTest, PicturesOverTheirBudgetAreRefusedFromTheirHeaders) {
    for (const char* name : {"g1.bmp", "g2.bmp", "g3.bmp"})
        SaveGiantHeader(dir.File(name));

    // A first layer of another format is weighed by its header too, and the
    // result takes its size: 32 MiB as a 1-bit picture, 32 MiB of result.
    SavePngHeader(dir.File("first.png"), 16384);
    // 16384 x 16384 at one bit per pixel is 33554432 bytes, or 32 MiB. The 2112 MiB below equals
    // 32 + 32 + 2 * 1024, which fits the figure of 1024 MiB per giant layer that the cover case
    // gives: 3072 / 3.
    const auto mixed = RunCommand(std::string(LUMISPLIT_CLI) + " stack " + In("first.png") + " " +
                                  In("g1.bmp") + " " + In("g2.bmp") + " -o " + In("r.bmp"));
    EXPECT_EQ(mixed.exitCode, 1);
    EXPECT_NE(mixed.err.find("needs 2112 MiB"), std::string::npos) << mixed.err;
    EXPECT_FALSE(fs::exists(dir.path() / "r.bmp"));

    // Three covers with giant headers for a (2,3) extended-size split, which must be refused from
    // their combined size with exit 1 and no output folder.
    const auto split = Split(In("secret.bmp") + " --scheme 2-n -n 3 --method extended-size" +
                             " --cover " + In("g1.bmp") + " --cover " + In("g2.bmp") + " --cover " +
                             In("g3.bmp") + " -o " + In("out"));
    EXPECT_EQ(split.exitCode, 1);
    EXPECT_NE(split.err.find("the cover pictures hold 3072 MiB"), std::string::npos) << split.err;
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

// A (5,12) and a (20,64) set on the command line: shares capa1 ... capaN,
// a subset stacked by name, the set told back by info; other methods and
// more than 64 participants refused, naming the limit.
TEST_F(CliSplitTest, WideThresholdSetsAreSplitStackedAndDescribed) {
    // A (5,12) optimal set with a fixed seed; stdout must begin with the twelve share paths in
    // order.
    const auto twelve = Split(In("secret.bmp") + " --scheme k-n -n 12 -k 5 --construction " +
                              "optimal --seed 4 -o " + In("w12"));
    ASSERT_EQ(twelve.exitCode, 0) << twelve.err;
    std::string listed;
    for (int i = 1; i <= 12; ++i)
        listed += dir.File("w12/capa" + std::to_string(i) + ".bmp") + "\n";
    EXPECT_EQ(twelve.out.substr(0, listed.size()), listed);
    EXPECT_NE(twelve.out.find("(optimal construction)"), std::string::npos) << twelve.out;

    std::string layers;
    // Shares 2, 7, 9 and 11 are four of twelve, one fewer than k = 5, so the stack must not
    // announce a qualified group; adding capa12 makes five, and it must.
    for (const int i : {2, 7, 9, 11})
        layers += " " + In("w12/capa" + std::to_string(i) + ".bmp");
    const auto four =
        RunCommand(std::string(LUMISPLIT_CLI) + " stack" + layers + " -o " + In("four.bmp"));
    ASSERT_EQ(four.exitCode, 0) << four.err;
    EXPECT_EQ(four.out.find("a qualified group"), std::string::npos) << four.out;
    const auto five = RunCommand(std::string(LUMISPLIT_CLI) + " stack" + layers + " " +
                                 In("w12/capa12.bmp") + " -o " + In("five.bmp"));
    ASSERT_EQ(five.exitCode, 0) << five.err;
    EXPECT_NE(five.out.find("a qualified group"), std::string::npos) << five.out;

    const auto wide = Split(In("secret.bmp") + " --scheme k-n -n 64 -k 20 --construction " +
                            "optimal --seed 4 -o " + In("w64"));
    ASSERT_EQ(wide.exitCode, 0) << wide.err;
    EXPECT_TRUE(fs::exists(dir.path() / "w64/capa64.bmp"));
    const auto info = RunCommand(std::string(LUMISPLIT_CLI) + " info " + In("w64"));
    ASSERT_EQ(info.exitCode, 0) << info.err;
    // info must print the exact pixel expansion and contrast of (20,64); m here is larger than
    // 2^64, so it cannot be held in a 64-bit integer.
    EXPECT_NE(info.out.find("m = 261256912045890280088062, contrast "
                            "44694460800/528860145841883158073"),
              std::string::npos)
        << info.out;

    // square is refused for 12 participants with exit 1, naming its limit of 9.
    const auto square =
        Split(In("secret.bmp") + " --scheme k-n -n 12 -k 5 --method square -o " + In("sq"));
    EXPECT_EQ(square.exitCode, 1);
    EXPECT_NE(square.err.find("at most 9 participants"), std::string::npos) << square.err;
    // 65 participants are refused with a message giving the allowed range; only a non-zero exit is
    // required, not a particular code.
    const auto over = Split(In("secret.bmp") + " --scheme 2-n -n 65 -o " + In("over"));
    EXPECT_NE(over.exitCode, 0);
    EXPECT_NE(over.err.find("from 2 to 64, not 65"), std::string::npos) << over.err;
    EXPECT_FALSE(fs::exists(dir.path() / "sq"));
    EXPECT_FALSE(fs::exists(dir.path() / "over"));
}

} // namespace
} // namespace lumisplit::test
