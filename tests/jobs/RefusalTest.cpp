// Every refusal of a job, run through the job itself and through the command
// line, which must reach the same failure and write nothing. The desktop
// program's side of the same refusals is in tests/gui (EncryptTest).

#include "jobs/ConvertJob.h"
#include "jobs/PrintJob.h"
#include "jobs/SplitJob.h"
#include "jobs/StackJob.h"
#include "shares/ShareTestSupport.h"
#include "support/GiantPictures.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;

// The folder of one case, which is also the current folder while it runs:
// "s.bmp" (a secret) and "c1.bmp", "c2.bmp" (covers) are there to begin with.
class CaseFolder {
public:
    // The three pictures are written by full path while the old folder is still current; only then
    // does the case folder become current, so the jobs' relative names such as s.bmp and out
    // resolve inside it.
    CaseFolder() : m_before(fs::current_path()) {
        Save(RandomPicture(24, 16, 1, 7), "s.bmp");
        Save(RandomPicture(24, 16, 8, 8), "c1.bmp");
        Save(RandomPicture(24, 16, 24, 9), "c2.bmp");
        fs::current_path(m_dir.path());
    }
    // The destructor body runs before the members are destroyed, so the old folder is current
    // again before the TempDir goes away.
    ~CaseFolder() { fs::current_path(m_before); }
    void Save(CBmpImage image, const std::string& name) const {
        // ASSERT_TRUE here only returns from Save, so a failed write does not stop the case that
        // called it.
        ASSERT_TRUE(image.Write(m_dir.File(name)));
    }
    std::string Path(const std::string& name) const { return m_dir.File(name); }

private:
    TempDir m_dir;
    fs::path m_before;
};

// Builds a 2-of-2 split by default; an empty folder means the current one, which is why the first
// case, whose command line has no -o, expects capa2.bmp not to appear beside it.
jobs::SplitRequest Split(const std::string& secret, const std::string& folder,
                         Scheme scheme = kScheme22, int n = 2, int k = 2) {
    jobs::SplitRequest request;
    request.secret = secret;
    request.folder = folder;
    request.scheme.scheme = scheme;
    request.scheme.n = n;
    request.scheme.k = k;
    return request;
}

jobs::JobEnd RunSplit(const jobs::SplitRequest& request) {
    jobs::InlineHost host;
    return jobs::RunSplit(request, host);
}

jobs::JobEnd RunStack(const std::vector<std::string>& layers, const std::string& output) {
    jobs::InlineHost host;
    // The format is fixed at BMP to match the command lines, which give only -o with a .bmp name.
    return jobs::RunStack({.layers = layers, .output = output, .format = jobs::ShareFormat::kBmp},
                          host);
}

struct RefusalCase {
    const char* name;
    std::function<void(const CaseFolder&)> setUp; // what the case adds to the folder
    std::function<jobs::JobEnd()> job;            // run in the case's folder
    const char* command;                          // the same on the command line
    Failure code;                                 // the failure that ends both
    std::vector<const char*> untouched;           // files that keep every byte
    std::vector<const char*> absent;              // files that must not appear
    // Only ThresholdAboveParticipants uses 2, and its message then carries split: before the job's
    // text.
    int exitCode = 1; // 2 where the command line finds it wrong before any work
};

// Lets gtest name a failing parameter by its case name instead of dumping its bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

void Nothing(const CaseFolder&) {}

// Whichever share name clashes with an input, the other share must not appear, so each clash is
// expected to be found before any share is written.
const RefusalCase kCases[] = {
    {"SecretIsAShareOfItsOwnSet",
     [](const CaseFolder& f) { fs::copy_file(f.Path("s.bmp"), f.Path("capa1.bmp")); },
     [] { return RunSplit(Split("capa1.bmp", "")); },
     "split capa1.bmp --scheme 2-2",
     Failure::kSplitOverwritesInput,
     {"capa1.bmp"},
     {"capa2.bmp", "lumisplit-set.json"}},
    {"ShareIsAHardLinkToTheSecret",
     [](const CaseFolder& f) {
         // A hard link makes out/capa2.bmp the same file as the secret under another name, so the
         // refusal has to go by the file rather than by the name.
         fs::create_directory(f.Path("out"));
         fs::create_hard_link(f.Path("s.bmp"), f.Path("out/capa2.bmp"));
     },
     [] { return RunSplit(Split("s.bmp", "out")); },
     "split s.bmp --scheme 2-2 -o out",
     Failure::kSplitOverwritesInput,
     {"s.bmp"},
     {"out/capa1.bmp"}},
    {"ShareIsASymbolicLinkToTheSecret",
     [](const CaseFolder& f) {
         fs::create_directory(f.Path("out"));
         // A symbolic link at the first share's name points at the secret; writing through it
         // would change s.bmp.
         fs::create_symlink(f.Path("s.bmp"), f.Path("out/capa1.bmp"));
     },
     [] { return RunSplit(Split("s.bmp", "out")); },
     "split s.bmp --scheme 2-2 -o out",
     Failure::kSplitOverwritesInput,
     {"s.bmp"},
     {"out/capa2.bmp"}},
    {"CoverIsAShare",
     [](const CaseFolder& f) {
         fs::create_directory(f.Path("out"));
         // The second cover is copied to the second share's name, so the split would overwrite a
         // cover it still reads.
         fs::copy_file(f.Path("c2.bmp"), f.Path("out/capa2.bmp"));
     },
     [] {
         jobs::SplitRequest request = Split("s.bmp", "out");
         request.scheme.method = kExtendedPreserveSize;
         request.covers = {"c1.bmp", "out/capa2.bmp"};
         return RunSplit(request);
     },
     "split s.bmp --scheme 2-2 --method extended-size --cover c1.bmp --cover out/capa2.bmp -o out",
     Failure::kSplitOverwritesInput,
     {"out/capa2.bmp"},
     {"out/capa1.bmp"}},
    {"SecretIsWhereTheDescriptionGoes",
     [](const CaseFolder& f) { fs::copy_file(f.Path("s.bmp"), f.Path("lumisplit-set.json")); },
     [] { return RunSplit(Split("lumisplit-set.json", "")); },
     "split lumisplit-set.json --scheme 2-2",
     Failure::kSplitOverwritesInput,
     {"lumisplit-set.json"},
     {"capa1.bmp"}},
    {"ThresholdAboveParticipants",
     Nothing,
     [] { return RunSplit(Split("s.bmp", "out", kSchemeKN, 3, 4)); },
     "split s.bmp --scheme k-n -n 3 -k 4 -o out",
     Failure::kBasisThreshold,
     {},
     {"out"},
     2},
    {"CoversOverTheirBudget",
     [](const CaseFolder& f) {
         // Covers with giant headers put the extended 2-n split over its budget, and the refusal
         // comes before out is made.
         for (const char* name : {"g1.bmp", "g2.bmp", "g3.bmp"})
             SaveGiantHeader(f.Path(name));
     },
     [] {
         jobs::SplitRequest request = Split("s.bmp", "out", kScheme2N, 3);
         request.scheme.method = kExtendedPreserveSize;
         request.covers = {"g1.bmp", "g2.bmp", "g3.bmp"};
         return RunSplit(request);
     },
     "split s.bmp --scheme 2-n -n 3 --method extended-size --cover g1.bmp --cover g2.bmp "
     "--cover g3.bmp -o out",
     Failure::kSplitCoversOverBudget,
     {},
     {"out"}},
    // BMP layers alone go by bands; one decoded whole brings the budget in.
    {"LayersOverTheirBudget",
     [](const CaseFolder& f) {
         // A PNG layer is decoded whole, which brings the layer budget in; the two BMP layers
         // after it then go over it.
         SavePngHeader(f.Path("first.png"), 16384);
         for (const char* name : {"g1.bmp", "g2.bmp"})
             SaveGiantHeader(f.Path(name));
     },
     [] {
         return RunStack({"first.png", "g1.bmp", "g2.bmp"}, "r.bmp");
     },
     "stack first.png g1.bmp g2.bmp -o r.bmp",
     Failure::kStackOverBudget,
     {},
     {"r.bmp"}},
    {"StackResultOverALayer",
     Nothing,
     [] {
         // The output names a layer that the stack still reads.
         return RunStack({"c1.bmp", "c2.bmp"}, "c2.bmp");
     },
     "stack c1.bmp c2.bmp -o c2.bmp",
     Failure::kStackOverwritesLayer,
     {"c2.bmp"},
     {}},
    {"StackResultThroughALinkToALayer",
     [](const CaseFolder& f) { fs::create_symlink(f.Path("c1.bmp"), f.Path("r.bmp")); },
     [] {
         // r.bmp is a link to c1.bmp, so the output name differs from every layer yet would write
         // over one.
         return RunStack({"c1.bmp", "c2.bmp"}, "r.bmp");
     },
     "stack c1.bmp c2.bmp -o r.bmp",
     Failure::kStackOverwritesLayer,
     {"c1.bmp"},
     {}},
    {"ConversionOverItsSource",
     Nothing,
     [] { return jobs::RunConvert({.picture = "c2.bmp", .output = "c2.bmp", .choose = {}}); },
     "bw c2.bmp -o c2.bmp",
     Failure::kConvertOverwritesSource,
     {"c2.bmp"},
     {}},
    {"SplitPrintsIntoAMissingFolder",
     Nothing,
     [] {
         jobs::SplitRequest request = Split("s.bmp", "out");
         // Even with makeFolder set, the missing folder of the print output refuses the split
         // before out is made, so neither out nor no appears.
         request.makeFolder = true;
         request.printOutput = "no/such/set.pdf";
         return RunSplit(request);
     },
     "split s.bmp --scheme 2-2 -o out --print no/such/set.pdf",
     Failure::kPrintCannotWrite,
     {},
     {"out", "no"}},
    {"PrintModuleTooLarge",
     Nothing,
     [] {
         jobs::PrintRequest request;
         request.shares = {"s.bmp"};
         // A 20-millimetre module is expected not to fit, so x.pdf may not appear.
         request.sheets.layout.module = print::Length{20, print::LengthUnit::kMillimetre};
         request.output = "x.pdf";
         return jobs::RunPrint(request);
     },
     "print s.bmp --module 20mm -o x.pdf",
     Failure::kPrintDoesNotFit,
     {},
     {"x.pdf"}},
};

class JobRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Bytes of the files that must stay as they were.
std::map<std::string, std::vector<unsigned char>> Snapshot(const RefusalCase& c) {
    // Reads by relative name, so it must run after CaseFolder has made the case folder current and
    // after setUp has added its files.
    std::map<std::string, std::vector<unsigned char>> bytes;
    for (const char* name : c.untouched)
        bytes[name] = ReadFileBytes(name);
    return bytes;
}

void ExpectNothingWritten(const RefusalCase& c,
                          const std::map<std::string, std::vector<unsigned char>>& before) {
    for (const auto& [name, bytes] : before) {
        // A file with no bytes would let the comparison below prove little, so each kept file must
        // have had content before the run.
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(ReadFileBytes(name), bytes) << name;
    }
    for (const char* name : c.absent)
        EXPECT_FALSE(fs::exists(name)) << name;
}

TEST_P(JobRefusalTest, TheJobAndTheCommandLineRefuseAlikeAndWriteNothing) {
    const RefusalCase& c = GetParam();
    std::string text; // the job's words for its failure
    {
        // The job runs in its own folder inside this block; leaving the block restores the old
        // current folder and removes that folder, so the command line below starts from the same
        // fresh state.
        const CaseFolder folder;
        c.setUp(folder);
        const auto before = Snapshot(c);
        const jobs::JobEnd end = c.job();
        // The last failure is the one that ends the job; earlier ones may be reasons that led to
        // it, as the share-set test below shows.
        ASSERT_FALSE(end.failures.empty());
        EXPECT_EQ(end.failures.back().code, c.code) << end.failures.back().Text();
        EXPECT_FALSE(end.Done());
        ExpectNothingWritten(c, before);
        text = end.failures.back().Text();
    }
    const CaseFolder folder;
    c.setUp(folder);
    const auto before = Snapshot(c);
    // LUMISPLIT_CLI names the command-line program, which is run while the case folder is current.
    const CommandResult cli = RunCommand(std::string(LUMISPLIT_CLI) + " " + c.command);
    EXPECT_EQ(cli.exitCode, c.exitCode) << cli.err;
    // The error output must hold the job's own text after the program's prefix; for a command line
    // found wrong before any work, split: comes between, as in lumisplit-cli: split: followed by
    // the threshold message.
    EXPECT_NE(
        cli.err.find("lumisplit-cli: " + std::string(c.exitCode == 2 ? "split: " : "") + text),
        std::string::npos)
        << cli.err;
    ExpectNothingWritten(c, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, JobRefusalTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Keeps only the codes, so whole lists of failures or notes compare in order.
std::vector<Failure> Codes(const std::vector<Fault>& faults) {
    std::vector<Failure> codes;
    for (const Fault& fault : faults)
        codes.push_back(fault.code);
    return codes;
}

// A share the writer refuses ends the split with the writer's own reason
// first, then the set's.
TEST(ShareSetJobEndTest, AShareNotWrittenEndsTheSplitWithItsOwnReasonFirst) {
    const CaseFolder folder;
    // Where the first share is written before it takes its name.
    fs::create_directories(folder.Path("out/.capa1.png.new"));
    jobs::SplitRequest request = Split("s.bmp", "out");
    request.format = jobs::ShareFormat::kPng;
    const jobs::JobEnd end = RunSplit(request);
    EXPECT_EQ(Codes(end.failures),
              (std::vector<Failure>{Failure::kPictureWriteFailed, Failure::kShareSetNotWritten}));
    EXPECT_FALSE(fs::exists("out/capa1.png"));
}

// What a share-set write left behind when it was interrupted is undone by
// the next split or stack there, which says so in a note and goes on.
TEST(ShareSetJobEndTest, AnInterruptedSetUndoneIsANoteOfTheSplitAndTheStack) {
    const CaseFolder folder;
    fs::create_directory(folder.Path("out"));
    // A leftover temporary from an interrupted set; the split undoes it, finishes, and reports
    // that as its only note.
    WriteFileBytes(folder.Path("out/.capa1.bmp.new"), {'x'});
    const jobs::JobEnd split = RunSplit(Split("s.bmp", "out"));
    EXPECT_TRUE(split.Done());
    EXPECT_EQ(Codes(split.notes), std::vector<Failure>{Failure::kShareSetUndone});

    // The stack reads out/capa1.bmp and out/capa2.bmp, and the leftover beside them is removed
    // with a note while the result goes to r.bmp in the current folder.
    WriteFileBytes(folder.Path("out/.capa2.bmp.new"), {'x'});
    const jobs::JobEnd stack = RunStack({"out/capa1.bmp", "out/capa2.bmp"}, "r.bmp");
    EXPECT_TRUE(stack.Done());
    EXPECT_EQ(Codes(stack.notes), std::vector<Failure>{Failure::kShareSetUndone});
    EXPECT_FALSE(fs::exists("out/.capa2.bmp.new"));
}

} // namespace
} // namespace lumisplit::test
