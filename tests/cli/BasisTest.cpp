/*
 * Runs lumisplit-cli basis as a child process and checks what it prints: the S0 and S1 matrices,
 * m, the contrast, the construction, the comparison table and the error messages. A small string
 * scanner reads the --json output. It finds each key by its exact spelling and spacing, and it
 * handles neither nesting nor escaped quotes. Parameterized suites compare the scanned fields with
 * matrices worked out by hand, with the pair built in-process by test::BuildBasisPair, and with
 * the expected m and contrast for each construction. Text output, --table rows and the README copy
 * are compared as whole strings. Refusals must exit 1 and wrong command lines must exit 2, each
 * with a message on stderr and nothing on stdout.
 */
#include "basis/BasisPair.h"
#include "basis/BasisRequest.h"
#include "basis/KNSizes.h"
#include "basis/MatrixText.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace lumisplit {
namespace {

using test::CommandResult;
using test::RunCommand;
using Rows = std::vector<std::string>;

// The whole argument string goes through the shell, so quoting such as --sets '1 2;2 3' keeps the
// semicolon and spaces inside one argument.
CommandResult Basis(const std::string& args) {
    return RunCommand(std::string(LUMISPLIT_CLI) + " basis " + args);
}

// Just enough JSON for the object that basis --json prints.
struct BasisJson {
    // -1 marks a number the output lacked, so a missing n or m fails the comparison instead of
    // matching a zero.
    int n = -1, m = -1;
    Rows S0, S1;
    std::string verified, construction, contrast;
};

// key.size() + 3 steps over the two quotes and the colon; std::stoi then skips any space and stops
// at the first non-digit. For "n": 3, the text after the colon is " 3". A missing key gives -1.
int NumberAfter(const std::string& json, const std::string& key) {
    const std::size_t at = json.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::stoi(json.substr(at + key.size() + 3));
}

// Collects the quoted strings between `"key": [` and the first ']' after it; this works because
// the rows hold only 0 and 1, never a quote or a bracket.
Rows StringsAfter(const std::string& json, const std::string& key) {
    Rows rows;
    std::size_t at = json.find("\"" + key + "\": [");
    if (at == std::string::npos)
        return rows;
    const std::size_t end = json.find(']', at);
    // key.size() + 4 lands on the '['; the search for the first opening quote starts there.
    at = json.find('"', at + key.size() + 4);
    // Once no quote is left inside the list, find returns npos or a position past end, and the
    // loop stops; an empty list gives no rows.
    while (at < end) {
        const std::size_t close = json.find('"', at + 1);
        rows.push_back(json.substr(at + 1, close - at - 1));
        at = json.find('"', close + 1);
    }
    return rows;
}

// The string value of key, empty when there is none.
std::string TextAfter(const std::string& json, const std::string& key) {
    const std::size_t at = json.find("\"" + key + "\": \"");
    if (at == std::string::npos)
        return {};
    // key.size() + 5 covers the two quotes, the colon, the space and the opening quote of the
    // value.
    const std::size_t begin = at + key.size() + 5;
    return json.substr(begin, json.find('"', begin) - begin);
}

BasisJson ParseJson(const std::string& json) {
    BasisJson parsed;
    parsed.construction = TextAfter(json, "construction");
    parsed.contrast = TextAfter(json, "contrast");
    parsed.n = NumberAfter(json, "n");
    parsed.m = NumberAfter(json, "m");
    parsed.S0 = StringsAfter(json, "S0");
    parsed.S1 = StringsAfter(json, "S1");
    // The 12 characters skipped are `"verified": `; the value is kept as raw text up to a comma,
    // newline or '}', so the tests compare it with the string "true".
    const std::size_t at = json.find("\"verified\": ");
    if (at != std::string::npos)
        parsed.verified = json.substr(at + 12, json.find_first_of(",\n}", at + 12) - at - 12);
    return parsed;
}

struct ExampleCase {
    const char* name;
    std::string args;
    Rows S0, S1;
};

// Test names, not bytes, in failure messages.
void PrintTo(const ExampleCase& c, std::ostream* os) {
    *os << c.name;
}

class BasisCliExampleTest : public testing::TestWithParam<ExampleCase> {};

TEST_P(BasisCliExampleTest, PrintsExactlyTheseMatricesAndVerifies) {
    const ExampleCase& c = GetParam();
    const CommandResult result = Basis(c.args + " --json --verify");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const BasisJson json = ParseJson(result.out);
    // n is the number of rows and m the length of a row; every case has a non-empty S0, so c.S0[0]
    // exists.
    EXPECT_EQ(json.n, static_cast<int>(c.S0.size()));
    EXPECT_EQ(json.m, static_cast<int>(c.S0[0].size()));
    EXPECT_EQ(json.S0, c.S0);
    EXPECT_EQ(json.S1, c.S1);
    EXPECT_EQ(json.verified, "true");
}

// Schemes are picked by name or by index in the order of the unknown-scheme message (0 for 2-2 up
// to 4 for general), and each index case expects the same matrices as its named form.
// GeneralAllPairs also checks that stray spaces around members and sets are accepted. In
// GeneralSuperset, participant 3 gets an all-white row in both matrices next to the set {1 2}.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, BasisCliExampleTest,
    testing::Values(
        ExampleCase{"TwoTwo", "--scheme 2-2", {"01", "01"}, {"01", "10"}},
        ExampleCase{"TwoTwoByIndex", "--scheme 0 -n 2", {"01", "01"}, {"01", "10"}},
        ExampleCase{"NN3", "--scheme n-n -n 3", {"0110", "0101", "0011"}, {"1001", "0101", "0011"}},
        ExampleCase{"NN2", "--scheme 2 -n 2", {"01", "01"}, {"10", "01"}},
        ExampleCase{"TwoN3", "--scheme 2-n -n 3", {"001", "001", "001"}, {"100", "010", "001"}},
        ExampleCase{"TwoN4",
                    "--scheme 1 -n 4",
                    Rows(4, "000111"),
                    {"110100", "101010", "011001", "000111"}},
        ExampleCase{"KN2of3",
                    "--scheme k-n -n 3 -k 2",
                    Rows(3, "010101010101"),
                    {"010110011010", "011001100110", "100101101001"}},
        ExampleCase{"KN2of2", "-k 2 -n 2 --scheme 3", {"0101", "0101"}, {"0110", "1001"}},
        ExampleCase{"General12And23",
                    "--scheme general -n 3 --sets '1 2;2 3'",
                    {"01", "01", "01"},
                    {"10", "01", "10"}},
        ExampleCase{"GeneralAllPairs",
                    "--scheme 4 -n 3 --sets '1 2; 1 3 ;2  3'",
                    {"011", "011", "011"},
                    {"011", "101", "110"}},
        ExampleCase{"GeneralTwo", "--scheme general -n 2 --sets '1 2'", {"01", "01"}, {"01", "10"}},
        ExampleCase{"GeneralSuperset",
                    "--scheme general -n 3 --sets '1 2;1 2 3'",
                    {"01", "01", "00"},
                    {"01", "10", "00"}}),
    [](const auto& info) { return std::string(info.param.name); });

class BasisCliThresholdTest : public testing::TestWithParam<test::KNSize> {};

// The (k,n) sizes after the removal, and the very matrices the core builds.
TEST_P(BasisCliThresholdTest, PrintsTheCorePairAndVerifies) {
    const test::KNSize& c = GetParam();
    const CommandResult result = Basis("--scheme k-n -n " + std::to_string(c.n) + " -k " +
                                       std::to_string(c.k) + " --json --verify");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const BasisJson json = ParseJson(result.out);
    EXPECT_EQ(json.n, c.n);
    EXPECT_EQ(json.m, c.m);
    EXPECT_EQ(json.verified, "true");
    const Result<BasisPair> pair = test::BuildBasisPair(kSchemeKN, c.n, c.k, nullptr);
    ASSERT_TRUE(pair);
    EXPECT_EQ(json.S0, test::ToRows(pair->S0));
    EXPECT_EQ(json.S1, test::ToRows(pair->S1));
}

INSTANTIATE_TEST_SUITE_P(Table, BasisCliThresholdTest, testing::ValuesIn(test::kKNSizes));

TEST(BasisCliTest, LargeSchemesBuildAndVerify) {
    for (const char* args : {"-n 9 -k 5", "-n 9 -k 4"}) {
        // Output goes to /dev/null; through &&, "ok" is printed only when the CLI exits 0, so
        // stdout holding exactly "ok\n" shows success.
        const CommandResult result =
            Basis(std::string("--scheme k-n ") + args + " --verify > /dev/null && echo ok");
        EXPECT_EQ(result.exitCode, 0) << args << ": " << result.err;
        EXPECT_EQ(result.out, "ok\n") << args;
    }
}

struct FiguresCase {
    const char* name;
    std::string args;
    int m;
    std::string construction, contrast;
};

void PrintTo(const FiguresCase& c, std::ostream* os) {
    *os << c.name;
}

class BasisCliFiguresTest : public testing::TestWithParam<FiguresCase> {};

TEST_P(BasisCliFiguresTest, JsonAndVerifyTellMAndTheContrast) {
    const FiguresCase& c = GetParam();
    // Each case runs twice. The JSON fields must carry m, the construction and the contrast, and
    // the text output must end with the same figures, e.g. "m = 216, contrast 1/6 (classic
    // construction)\n".
    const CommandResult json = Basis(c.args + " --json --verify");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const BasisJson parsed = ParseJson(json.out);
    EXPECT_EQ(parsed.m, c.m);
    EXPECT_EQ(parsed.construction, c.construction);
    EXPECT_EQ(parsed.contrast, c.contrast);
    EXPECT_EQ(parsed.verified, "true");
    const CommandResult text = Basis(c.args + " --verify");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::string last = "m = " + std::to_string(c.m) + ", contrast " + c.contrast + " (" +
                             c.construction + " construction)\n";
    EXPECT_TRUE(text.out.ends_with(last)) << text.out;
}

// ClassicByDefault gives no --construction, so it shows that classic is the default.
INSTANTIATE_TEST_SUITE_P(
    Constructions, BasisCliFiguresTest,
    testing::Values(
        FiguresCase{"ClassicByDefault", "--scheme k-n -n 4 -k 3", 216, "classic", "1/6"},
        FiguresCase{"ClassicByName", "--scheme k-n -n 6 -k 4 --construction classic", 12960,
                    "classic", "2/45"},
        FiguresCase{"OptimalThreshold", "--scheme k-n -n 6 -k 4 --construction optimal", 36,
                    "optimal", "1/18"},
        // The classic construction refuses this one as too large.
        FiguresCase{"OptimalBeyondTheClassicBudget",
                    "--scheme k-n -n 8 -k 6 --construction optimal", 198, "optimal", "1/99"},
        FiguresCase{"OptimalTwoOfN", "--scheme 2-n -n 5 --construction optimal", 10, "optimal",
                    "3/10"},
        FiguresCase{"OptimalTwoTwo", "--scheme 2-2 --construction optimal", 2, "optimal", "1/2"},
        FiguresCase{"OptimalGeneral",
                    "--scheme general -n 4 --sets '1 2;2 3;3 4' --construction optimal", 3,
                    "optimal", "1/3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BasisCliTest, TableComparesBothConstructionsForEveryThresholdScheme) {
    const CommandResult result = Basis("--table");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Header, rule, and one row per (k,n) with 2 <= k <= n <= 9.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 2 + 36);
    // The columns are (k,n), then m and contrast for classic, then m and contrast for optimal, as
    // the (3,4) and (4,6) figures cases confirm.
    EXPECT_NE(result.out.find("| (3,4) | 216 | 1/6 | 6 | 1/6 |\n"), std::string::npos);
    EXPECT_NE(result.out.find("| (3,5) | 360 | 1/10 | 8 | 1/8 |\n"), std::string::npos);
    // Far too large to build, counted all the same.
    EXPECT_NE(result.out.find("| (8,9) | 512096256000 | 1/315 | 315 | 1/315 |\n"),
              std::string::npos);
    // The README shows the table as the program prints it.
    const std::vector<unsigned char> readme = test::ReadFileBytes(LUMISPLIT_README);
    // The README must contain the whole output verbatim, so any change to a table row also needs
    // the README regenerated.
    EXPECT_NE(std::string(readme.begin(), readme.end()).find(result.out), std::string::npos)
        << "README.md: regenerate its table with lumisplit-cli basis --table";
}

// Beyond 9 the rows come from the counts by weight; classic where it fits.
TEST(BasisCliTest, TableGoesOnByWeightUpTo64) {
    const CommandResult twelve = Basis("--table --up-to 12");
    ASSERT_EQ(twelve.exitCode, 0) << twelve.err;
    // Rows for 2 <= k <= n <= 12: 1 + 2 + ... + 11 = 66.
    EXPECT_EQ(std::count(twelve.out.begin(), twelve.out.end(), '\n'), 2 + 66);
    EXPECT_NE(twelve.out.find("| (4,12) | 2956800 | 9/440 | 18 | 8/297 |\n"), std::string::npos);
    const CommandResult all = Basis("--table --up-to 64");
    ASSERT_EQ(all.exitCode, 0) << all.err;
    // Up to 64 there are 1 + 2 + ... + 63 = 2016 rows; classic columns show '-' where its counts
    // are not given.
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 2 + 63 * 64 / 2);
    EXPECT_NE(all.out.find("| (20,64) | - | - | 261256912045890280088062 | "
                           "44694460800/528860145841883158073 |\n"),
              std::string::npos);
    // The optimal m for (64,64) is 2^63, one past the largest signed 64-bit value, and the (20,64)
    // count exceeds even 2^64.
    EXPECT_NE(all.out.find("| (64,64) | - | - | 9223372036854775808 | "
                           "1/9223372036854775808 |\n"),
              std::string::npos);
}

TEST(BasisCliTest, WideSchemesPrintTheirColumnsByWeight) {
    const CommandResult result = Basis("--scheme k-n -n 12 -k 4 --construction optimal --verify");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Column counts add up to m: S0 has 4 + 10 + 4 = 18 and S1 has 9 + 9 = 18.
    EXPECT_EQ(result.out, "n = 12, k = 4, m = 18\n"
                          "Columns by weight w (the black participants), S0 (white) and S1 "
                          "(black):\n"
                          "  w = 0: 4 | 0\n  w = 2: 0 | 9\n  w = 6: 10 | 0\n  w = 10: 0 | 9\n"
                          "  w = 12: 4 | 0\n"
                          "Check passed: every group of fewer than k sees the same weights in S0 "
                          "and S1, and every group of k or more sees more white columns in S0.\n"
                          "m = 18, contrast 8/297 (about 0.0269) (optimal construction)\n");
    // Classic (the default) where its counts do not fit: refused, naming n and k.
    const CommandResult classic = Basis("--scheme k-n -n 30 -k 20");
    // Exit 1 is a refusal, as opposed to exit 2 for a wrong command line.
    EXPECT_EQ(classic.exitCode, 1);
    EXPECT_NE(classic.err.find("n = 30, k = 20 needs more subpixels"), std::string::npos)
        << classic.err;
}

TEST(BasisCliTest, GeneralWithFourParticipants) {
    const BasisJson json =
        ParseJson(Basis("--scheme general -n 4 --sets '1 2;3 4' --json --verify").out);
    // Two disjoint qualified pairs, {1,2} and {3,4}, give m = 5 and still verify.
    EXPECT_EQ(json.m, 5);
    EXPECT_EQ(json.verified, "true");
}

TEST(BasisCliTest, TextOutputShowsNMAndBothMatrices) {
    const CommandResult result = Basis("--scheme general -n 3 --sets '1 2;2 3' --verify");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The whole text output is compared, so any change of wording, spacing or order fails this
    // test.
    EXPECT_EQ(result.out, "n = 3, m = 2\n"
                          "S0 (white):\n  0 1\n  0 1\n  0 1\n"
                          "S1 (black):\n  1 0\n  0 1\n  1 0\n"
                          "Check passed: every qualified group sees at least 1 more black "
                          "subpixels in S1 than in S0, and every other group sees the same "
                          "columns in both.\n"
                          "m = 2, contrast 1/2 (classic construction)\n");
}

TEST(BasisCliTest, OutputThatCannotBeWrittenFails) {
    // The test is skipped where /dev/full is missing; on Linux, writes to it fail because the
    // device is full.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full to write to";
    // The group keeps the redirection to /dev/full and hands stderr on.
    const CommandResult result =
        RunCommand("{ " + std::string(LUMISPLIT_CLI) + " basis --scheme 2-2 > /dev/full; }");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("lumisplit-cli: basis: the output could not be written"),
              std::string::npos)
        << result.err;
}

// Help wins over whatever else the command line holds, even a wrong option.
TEST(BasisCliTest, HelpDescribesTheOptions) {
    // The third argument list holds an unknown scheme and -k without a value, yet -h still gives
    // exit 0 and the help text.
    for (const char* args : {"--help", "-h", "--scheme 3-3 -k -h"}) {
        const CommandResult result = Basis(args);
        EXPECT_EQ(result.exitCode, 0) << args;
        for (const char* option : {"--scheme", "-n N", "-k K", "--sets", "--json", "--verify"})
            EXPECT_NE(result.out.find(option), std::string::npos) << args << ": " << option;
    }
}

struct FailureCase {
    const char* name;
    std::string args;
    std::string message;
};

// Test names, not bytes, in failure messages.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// Checks the exit status, the prefixed message on stderr and an empty stdout, so a failure prints
// no partial result.
void ExpectFailure(const FailureCase& c, int exitCode, const std::string& prefix) {
    const CommandResult result = Basis(c.args);
    EXPECT_EQ(result.exitCode, exitCode);
    EXPECT_NE(result.err.find(prefix + c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
}

// A wrong command line: exit status 2, the message names the subcommand.
class BasisCliUsageErrorTest : public testing::TestWithParam<FailureCase> {};

TEST_P(BasisCliUsageErrorTest, ExitsWithTheMessageAndPrintsNothing) {
    // Usage errors carry the subcommand in the prefix, "lumisplit-cli: basis: ".
    ExpectFailure(GetParam(), 2, "lumisplit-cli: basis: ");
}

// The general scheme allows at most 9 participants while the others allow 64. An empty --sets,
// with either construction, counts as a usage error with exit 2. Under --table, only --up-to N is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, BasisCliUsageErrorTest,
    testing::Values(
        FailureCase{"NoScheme", "-n 3", "--scheme is required"},
        FailureCase{"NOutOfRange", "--scheme n-n -n 65",
                    "The number of participants n must be from 2 to 64, not 65."},
        FailureCase{"GeneralBeyondNine", "--scheme general -n 10 --sets '1 2'",
                    "The number of participants n must be from 2 to 9, not 10."},
        // The sets are not read against a count of participants that cannot be.
        FailureCase{"NegativeNWithSets", "--scheme general -n -3 --sets '1 2'",
                    "The number of participants n must be from 2 to 9, not -3."},
        FailureCase{"KOutOfRange", "--scheme k-n -n 4 -k 5",
                    "The threshold k must be from 2 to n = 4, not 5."},
        FailureCase{"EmptySelection", "--scheme general -n 3 --sets ''",
                    "No minimal qualified set was chosen: the scheme has no subpixels to "
                    "share."},
        FailureCase{"OptimalKOutOfRange", "--scheme k-n -n 4 -k 5 --construction optimal",
                    "The threshold k must be from 2 to n = 4, not 5."},
        FailureCase{"OptimalEmptySelection",
                    "--scheme general -n 3 --sets '' --construction optimal",
                    "No minimal qualified set was chosen: the scheme has no subpixels to "
                    "share."},
        FailureCase{"UnknownScheme", "--scheme 3-3 -n 3",
                    "unknown scheme '3-3' (use 2-2, 2-n, n-n, k-n, general or 0 to 4)"},
        FailureCase{"SchemeIndexOutOfRange", "--scheme 5 -n 3", "unknown scheme '5'"},
        FailureCase{"MissingValue", "--scheme k-n -n 3 -k", "-k needs a value"},
        FailureCase{"NotANumber", "--scheme n-n -n three", "-n: 'three' is not a whole number"},
        FailureCase{"TrailingJunk", "--scheme k-n -n 5 -k 3x", "-k: '3x' is not a whole number"},
        FailureCase{"MissingN", "--scheme n-n", "-n is required for this scheme"},
        FailureCase{"MissingK", "--scheme k-n -n 4", "-k is required for the k-n scheme"},
        FailureCase{"KForOtherScheme", "--scheme 2-n -n 4 -k 3", "-k is only for the k-n scheme"},
        FailureCase{"NForTwoTwo", "--scheme 2-2 -n 3", "the 2-2 scheme has exactly 2 participants"},
        FailureCase{"SetsForOtherScheme", "--scheme n-n -n 3 --sets '1 2'",
                    "--sets is only for the general scheme"},
        FailureCase{"MissingSets", "--scheme general -n 3",
                    "--sets is required for the general scheme"},
        FailureCase{"MemberAboveN", "--scheme general -n 3 --sets '1 4'",
                    "--sets: '4' is not a participant from 1 to 3"},
        FailureCase{"MemberZero", "--scheme general -n 3 --sets '0 1'",
                    "--sets: '0' is not a participant from 1 to 3"},
        FailureCase{"MemberNotANumber", "--scheme general -n 3 --sets '1,2'",
                    "--sets: '1,2' is not a participant from 1 to 3"},
        FailureCase{"EmptySetInList", "--scheme general -n 3 --sets '1 2;;2 3'",
                    "--sets: a set without members"},
        FailureCase{"OptionTwice", "--scheme n-n -n 3 -n 4", "-n is given twice"},
        FailureCase{"UnknownArgument", "--scheme n-n -n 3 --pretty", "unknown argument '--pretty'"},
        FailureCase{"UnknownConstruction", "--scheme n-n -n 3 --construction best",
                    "unknown construction 'best' (use classic or optimal)"},
        FailureCase{"ConstructionTwice",
                    "--scheme n-n -n 3 --construction optimal --construction classic",
                    "--construction is given twice"},
        FailureCase{"TableWithOtherArguments", "--table --json",
                    "--table takes no other argument than --up-to N"},
        FailureCase{"TableBeyond64", "--table --up-to 65",
                    "--up-to takes a whole number from 2 to 64"},
        FailureCase{"TableUpToNoNumber", "--table --up-to ten",
                    "--up-to takes a whole number from 2 to 64"}),
    [](const auto& info) { return std::string(info.param.name); });

// A scheme beyond what the core builds: exit status 1 and the core's own message.
class BasisCliRefusalTest : public testing::TestWithParam<FailureCase> {};

TEST_P(BasisCliRefusalTest, ExitsWithTheMessageAndPrintsNothing) {
    // Refusals are prefixed only with "lumisplit-cli: ", not with the subcommand, and exit 1.
    ExpectFailure(GetParam(), 1, "lumisplit-cli: ");
}

// The needed 3556224000 subpixels are over 26 times the limit of 134217728, which is 2^27.
INSTANTIATE_TEST_SUITE_P(
    Cases, BasisCliRefusalTest,
    testing::Values(FailureCase{
        "OverBudget", "--scheme k-n -n 8 -k 7",
        "The (k,n) scheme with n = 8, k = 7 needs 3556224000 subpixels per share, "
        "more than this tool can build (limit 134217728)."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lumisplit
