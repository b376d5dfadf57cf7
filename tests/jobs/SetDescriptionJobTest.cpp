// What a share set says of itself, as the jobs use it: split writes the
// description, stack tells which set and group it laid together and warns,
// print labels the sheets from it, info shows it.

#include "jobs/InfoJob.h"
#include "jobs/KnownSets.h"
#include "jobs/PrintJob.h"
#include "jobs/SplitJob.h"
#include "jobs/StackJob.h"
#include "shares/ShareTestSupport.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own TempDir holding s.bmp, a 16 × 8 secret as the description test checks,
// and splits it into subfolders whose shares are named capa1, capa2 and so on.
class SetDescriptionJobTest : public ::testing::Test {
protected:
    // ASSERT inside SetUp stops the test before its body runs when the secret cannot be written,
    // so no split runs on a missing file.
    void SetUp() override { ASSERT_TRUE(RandomPicture(16, 8, 1, 3).Write(dir.File("s.bmp"))); }

    // Splits s.bmp into `folder` by the (k,n) scheme; answers the set's result.
    jobs::SplitResult SplitInto(const std::string& folder, int n, int k,
                                jobs::ShareFormat format = jobs::ShareFormat::kBmp) {
        // makeFolder lets the split create the subfolder, which does not exist in the fresh
        // TempDir.
        jobs::SplitRequest request;
        request.secret = dir.File("s.bmp");
        request.folder = dir.File(folder);
        request.makeFolder = true;
        request.format = format;
        // ThresholdRequest takes n before k as SplitInto does, so SplitInto("a", 3, 2) makes three
        // shares of which any two show the secret, and the description records n 3 and k 2.
        request.scheme = ThresholdRequest(n, k, Construction::kClassic);
        jobs::InlineHost host;
        jobs::SplitResult result = jobs::RunSplit(request, host);
        // EXPECT rather than ASSERT because gtest's ASSERT macros return and compile only in
        // functions returning void; a failed split is still recorded and the caller gets the
        // result.
        EXPECT_TRUE(result.Done());
        return result;
    }
    // Layer names are relative to the test folder; every stack writes r.bmp and replaces the
    // previous one.
    jobs::StackResult Stack(const std::vector<std::string>& layers) {
        std::vector<std::string> paths;
        for (const std::string& layer : layers)
            paths.push_back(dir.File(layer));
        jobs::InlineHost host;
        return jobs::RunStack({.layers = paths, .output = dir.File("r.bmp")}, host);
    }
    // Keeps the notes in their order, so the tests compare the exact sequence of codes, not just
    // which codes appear.
    static std::vector<Failure> NoteCodes(const jobs::JobEnd& end) {
        std::vector<Failure> codes;
        for (const Fault& note : end.notes)
            codes.push_back(note.code);
        return codes;
    }

    TempDir dir;
};

TEST_F(SetDescriptionJobTest, TheSplitDescribesItsSetBesideTheShares) {
    // PNG here, so the description is checked to name capa3.png; the other splits use the default
    // BMP.
    const jobs::SplitResult split = SplitInto("a", 3, 2, jobs::ShareFormat::kPng);
    // Reading a folder: the Result fails on a read error and the optional is empty when no
    // description exists, so both must be set before dereferencing twice.
    const Result<std::optional<SetDescription>> found = ReadSetDescription(dir.File("a"));
    ASSERT_TRUE(found && *found);
    const SetDescription& set = **found;
    // The description's set id must match the one the split reported, which is what lets the later
    // stack and info checks name the set.
    EXPECT_EQ(set.setId, split.setId);
    EXPECT_EQ(set.scheme, kSchemeKN);
    EXPECT_EQ(set.n, 3);
    EXPECT_EQ(set.k, 2);
    EXPECT_EQ(set.m, split.m);
    EXPECT_EQ(set.contrast, split.contrast);
    EXPECT_EQ(set.secretWidth, 16u);
    EXPECT_EQ(set.secretHeight, 8u);
    ASSERT_EQ(set.shares.size(), 3u);
    // Shares are listed by position, so index 2 is the third share, capa3.
    EXPECT_EQ(set.shares[2].file, "capa3.png");
    // The split's own list names the shares only.
    EXPECT_EQ(split.shares.size(), 3u);
}

struct StackCase {
    const char* name;
    std::vector<const char*> layers; // in the folders "a" ((2,3)) and "b" ((3,3))
    bool changeFirst;                // the first layer's pixels are changed after the split
    std::vector<Failure> notes;      // in order
    std::optional<bool> qualified;   // when one set is stacked
};

// gtest calls PrintTo to show a parameter in failure messages; printing the name keeps them
// readable instead of a dump of the struct's bytes.
void PrintTo(const StackCase& c, std::ostream* os) {
    *os << c.name;
}

class StackNotesTest : public SetDescriptionJobTest,
                       public ::testing::WithParamInterface<StackCase> {};

TEST_P(StackNotesTest, SaysWhichSetAndGroupAndWarns) {
    const StackCase& c = GetParam();
    // Folder a holds a (2,3) set and b a (3,3) set, so two of a's shares reach its threshold while
    // two of b's three fall short.
    const jobs::SplitResult a = SplitInto("a", 3, 2);
    SplitInto("b", 3, 3);
    if (c.changeFirst) {
        CBmpImage share;
        ASSERT_TRUE(share.Read(dir.File(c.layers[0])));
        // Writes the other value than the one read at (0, 0), so the file's pixels no longer match
        // what the split wrote while it stays a valid share.
        share.SetPixelBW(0, 0, share.GetPixelBW(0, 0) == 'w' ? 1 : 0);
        ASSERT_TRUE(share.Write(dir.File(c.layers[0])));
    }
    // The const char* names are copied into strings for Stack, which prefixes each with the test
    // folder.
    const jobs::StackResult result = Stack({c.layers.begin(), c.layers.end()});
    ASSERT_TRUE(result.Done());
    EXPECT_EQ(NoteCodes(result), c.notes);
    // A set is reported exactly when the case expects one; for TwoSets, which mixes sets, there is
    // none.
    ASSERT_EQ(result.set.has_value(), c.qualified.has_value());
    if (result.set) {
        EXPECT_EQ(result.set->qualified, *c.qualified);
        // One participant is reported per layer given.
        EXPECT_EQ(result.set->participants.size(), c.layers.size());
    }
    if (std::string(c.name) == "TwoSets") {
        // b's id is read from its description because that SplitInto result was not kept; layers
        // are counted from 1 in the order they were given.
        EXPECT_EQ(result.notes[0].particulars[0], "layer 1 of set " + a.setId +
                                                      ", layer 2 of set " +
                                                      (*ReadSetDescription(dir.File("b")))->setId);
    }
}

// The last lambda turns each case's name into its test name, so a failure reads as
// Cases/StackNotesTest.TwoSets.
INSTANTIATE_TEST_SUITE_P(
    Cases, StackNotesTest,
    ::testing::Values(
        StackCase{"QualifiedGroup", {"a/capa1.bmp", "a/capa3.bmp"}, false, {}, true},
        StackCase{"ForbiddenGroup",
                  {"b/capa1.bmp", "b/capa2.bmp"},
                  false,
                  {Failure::kStackForbiddenGroup},
                  false},
        StackCase{"OneShareAlone", {"a/capa2.bmp"}, false, {Failure::kStackForbiddenGroup}, false},
        StackCase{"TwoSets",
                  {"a/capa1.bmp", "b/capa2.bmp"},
                  false,
                  {Failure::kStackMixedSets},
                  std::nullopt},
        StackCase{"ChangedShare",
                  {"a/capa1.bmp", "a/capa2.bmp"},
                  true,
                  {Failure::kStackShareChanged},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the description file the stack still finishes, adds no note and reports no set.
TEST_F(SetDescriptionJobTest, SharesWithoutADescriptionStackAsBefore) {
    SplitInto("a", 2, 2);
    fs::remove(dir.File("a/lumisplit-set.json"));
    const jobs::StackResult result = Stack({"a/capa1.bmp", "a/capa2.bmp"});
    EXPECT_TRUE(result.Done());
    EXPECT_TRUE(result.notes.empty());
    EXPECT_FALSE(result.set);
}

TEST_F(SetDescriptionJobTest, ABrokenDescriptionIsANoteNotARefusal) {
    SplitInto("a", 2, 2);
    // The two bytes "{x" are not JSON; the stack still finishes and reports this as its only note
    // instead of refusing.
    WriteFileBytes(dir.File("a/lumisplit-set.json"), {'{', 'x'});
    const jobs::StackResult result = Stack({"a/capa1.bmp", "a/capa2.bmp"});
    EXPECT_TRUE(result.Done());
    EXPECT_EQ(NoteCodes(result), std::vector<Failure>{Failure::kDescriptionNotJson});
}

TEST_F(SetDescriptionJobTest, PrintLabelsTheSheetsFromTheDescription) {
    const jobs::SplitResult split = SplitInto("a", 3, 2);
    jobs::JobEnd notes;
    const Result<jobs::SharesToPrint> described = jobs::ReadSharesToPrint(
        {dir.File("a/capa3.bmp"), dir.File("a/capa1.bmp")}, std::nullopt, notes);
    ASSERT_TRUE(described);
    // The scheme is written as (k,n); numbers follow the order the files were given, 3 then 1, and
    // count is the set's n of 3.
    EXPECT_EQ(described->labels.scheme, "(2,3)");
    EXPECT_EQ(described->labels.setId, split.setId);
    EXPECT_EQ(described->labels.numbers, (std::vector<int>{3, 1}));
    EXPECT_EQ(described->labels.count, 3);

    // An explicit scheme string is used verbatim, even though it does not match the set's (2,3).
    const Result<jobs::SharesToPrint> overridden =
        jobs::ReadSharesToPrint({dir.File("a/capa1.bmp")}, std::string("(9,9)"), notes);
    ASSERT_TRUE(overridden);
    EXPECT_EQ(overridden->labels.scheme, "(9,9)");

    fs::remove(dir.File("a/lumisplit-set.json"));
    const Result<jobs::SharesToPrint> unknown = jobs::ReadSharesToPrint(
        {dir.File("a/capa1.bmp"), dir.File("a/capa2.bmp")}, std::nullopt, notes);
    ASSERT_TRUE(unknown);
    // With the description gone the first number is unknown, and the set id is no longer the
    // split's.
    EXPECT_EQ(unknown->labels.scheme, "(?,2)");
    EXPECT_NE(unknown->labels.setId, split.setId);
    // The same notes object went through all three calls and none of them added a note.
    EXPECT_TRUE(notes.notes.empty());
}

TEST_F(SetDescriptionJobTest, InfoNamesTheShareAndWhetherItChanged) {
    const jobs::SplitResult split = SplitInto("a", 3, 2);
    const jobs::InfoResult share = jobs::RunInfo(dir.File("a/capa2.bmp"));
    ASSERT_TRUE(share.Done());
    // participant counts from 0: capa2.bmp is participant 1 and is shown to the user as share 2 of
    // 3.
    EXPECT_EQ(share.participant, 1);
    EXPECT_EQ(share.pixelsMatch, std::optional(true));
    const std::string text = jobs::InfoText(share);
    for (const std::string& words :
         {"set " + split.setId, std::string("scheme (2,3)"),
          std::string("this is share 2 of 3; its pixels are as written")})
        EXPECT_NE(text.find(words), std::string::npos) << text;

    const jobs::InfoResult folder = jobs::RunInfo(dir.File("a"));
    EXPECT_TRUE(folder.Done());
    // A folder names no single share, so participant is -1 though the job finishes.
    EXPECT_EQ(folder.participant, -1);

    fs::copy_file(dir.File("a/capa1.bmp"), dir.File("a/copy.bmp"));
    // A byte-for-byte copy of a share under another name is not in the set's list of shares.
    EXPECT_EQ(jobs::RunInfo(dir.File("a/copy.bmp")).failures.at(0).code, Failure::kInfoNotInSet);
    // s.bmp sits in the test folder itself, which has no description.
    EXPECT_EQ(jobs::RunInfo(dir.File("s.bmp")).failures.at(0).code, Failure::kInfoNoDescription);
    EXPECT_EQ(jobs::RunInfo(dir.File("missing.bmp")).failures.at(0).code, Failure::kBmpCannotOpen);
}

// The command line shows the same: print's labels, stack's set and warnings, info.
TEST_F(SetDescriptionJobTest, TheCommandLineTellsWhatTheSetSays) {
    // LUMISPLIT_CLI names the command-line program; every path below is quoted so a space in the
    // temporary folder does not split it.
    const std::string cli = std::string(LUMISPLIT_CLI) + " ";
    SplitInto("a", 2, 2);
    SplitInto("b", 3, 3);
    const CommandResult two =
        RunCommand(cli + "stack '" + dir.File("a/capa1.bmp") + "' '" + dir.File("b/capa2.bmp") +
                   "' -o '" + dir.File("r.bmp") + "'");
    // Mixing shares of two sets only warns on standard error; the stack still exits 0.
    EXPECT_EQ(two.exitCode, 0);
    EXPECT_NE(two.err.find("come from different share sets"), std::string::npos) << two.err;
    const CommandResult pair =
        RunCommand(cli + "stack '" + dir.File("a/capa1.bmp") + "' '" + dir.File("a/capa2.bmp") +
                   "' -o '" + dir.File("r.bmp") + "'");
    EXPECT_NE(pair.out.find("Shares 1 and 2 of set"), std::string::npos) << pair.out;
    EXPECT_NE(pair.out.find("scheme (2,2): a qualified group"), std::string::npos) << pair.out;

    // The print check runs only where pdftotext is installed, since it is needed to read the PDF's
    // text.
    if (RunCommand("pdftotext -v").exitCode == 0) {
        const CommandResult printed =
            RunCommand(cli + "print '" + dir.File("a/capa1.bmp") + "' '" + dir.File("a/capa2.bmp") +
                       "' -o '" + dir.File("p.pdf") + "'");
        ASSERT_EQ(printed.exitCode, 0) << printed.err;
        const std::string text = RunCommand("pdftotext '" + dir.File("p.pdf") + "' -").out;
        EXPECT_NE(text.find("scheme (2,2)"), std::string::npos) << text;
    }
    const CommandResult info = RunCommand(cli + "info '" + dir.File("b") + "' --json");
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_NE(info.out.find("\"k\": 3"), std::string::npos) << info.out;
    const CommandResult none = RunCommand(cli + "info '" + dir.File("s.bmp") + "'");
    // A refusal exits 1 and writes nothing to standard output.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
}

// What a command prints is part of its job: a standard output that cannot
// take it is a failure, and a wrong command line is told apart from a refusal.
TEST_F(SetDescriptionJobTest, TheCommandLineFailsWhenItsOutputIsLostAndTellsUsageErrors) {
    SplitInto("a", 2, 2);
    const std::string cli = std::string(LUMISPLIT_CLI) + " ";
    const std::string a = "'" + dir.File("a") + "'";
    // /dev/full opens but every write to it fails, so each command's output is lost.
    if (std::filesystem::exists("/dev/full")) {
        for (const std::string& command :
             {"info " + a, "stack " + a + "/capa1.bmp " + a + "/capa2.bmp -o " + a + "/r.bmp",
              "split '" + dir.File("s.bmp") + "' --scheme 2-2 -o " + a + "/b"}) {
            // The braces group the command so the redirection applies to it; losing the output
            // must turn exit 0 into exit 1.
            const CommandResult lost = RunCommand("{ " + cli + command + " > /dev/full; }");
            EXPECT_EQ(lost.exitCode, 1) << command;
        }
    }
    // A missing path, two paths, an unknown format and a repeated flag are each usage errors: exit
    // 2 and nothing on standard output.
    for (const std::string& command : {std::string("info"), "info " + a + " " + a,
                                       "info " + a + " --yaml", "info " + a + " --json --json"}) {
        const CommandResult usage = RunCommand(cli + command);
        EXPECT_EQ(usage.exitCode, 2) << command;
        EXPECT_EQ(usage.out, "") << command;
    }
}

} // namespace
} // namespace lumisplit::test
