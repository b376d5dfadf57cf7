// Sheets through printer queues: the papers a print service names and the
// refusal of a sheet a queue cannot hold, then a print service of the test's
// own (cupsd with PDF printers on A4 and on Letter) printing a (2,2) set,
// measured on poppler's rasterisation at 600 dpi.

#include "print/PageLayout.h"
#include "print/QueuePaper.h"
#include "print/Raster.h"
#include "print/TrueSize.h"
#include "shares/ShareTestSupport.h"
#include "support/PrivateCups.h"
#include "support/TestSupport.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <tuple>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;
using print::Paper;

struct SizeCase {
    int width; // hundredths of a millimetre
    int length;
    const char* name;
};

TEST(QueuePaper, TheSizesAServiceNamesAreOurPapers) {
    for (const SizeCase& c :
         {SizeCase{21000, 29700, "A4"}, SizeCase{20990, 29704, "A4"}, // 595 x 842 points
          SizeCase{21590, 27940, "Letter"}, SizeCase{21600, 27900, "Letter"},
          SizeCase{21590, 35560, "215.9x355.6 mm"}, SizeCase{10000, 15000, "100x150 mm"}}) {
        SCOPED_TRACE(c.name);
        const Paper paper = print::PaperOfHundredths(c.width, c.length);
        EXPECT_EQ(paper.name, c.name);
        EXPECT_NEAR(paper.widthMm, c.width / 100.0, 0.5);
        EXPECT_NEAR(paper.heightMm, c.length / 100.0, 0.5);
    }
    EXPECT_TRUE(print::PaperOfHundredths(21590, 27940).inches);
    EXPECT_EQ(print::DescribePaper(print::Letter()), "Letter (215.9 x 279.4 mm)");
    EXPECT_EQ(print::DescribePaper(*print::ParsePaper("100x150mm")), "100x150 mm");
}

struct HoldCase {
    const char* sheet;
    std::optional<const char*> queuePaper; // none: the queue does not say
    bool holds;
};

TEST(QueuePaper, ASheetLargerThanTheQueuesPaperIsRefusedNamingBoth) {
    for (const HoldCase& c : {HoldCase{"a4", "a4", true}, HoldCase{"letter", "letter", true},
                              HoldCase{"a4", "letter", false},       // taller
                              HoldCase{"letter", "a4", false},       // wider
                              HoldCase{"100x150mm", "a4", true},     // smaller: laid at 100 %
                              HoldCase{"210.4x297.4mm", "a4", true}, // the services' rounding
                              HoldCase{"300x400mm", std::nullopt, true}}) {
        SCOPED_TRACE(std::string(c.sheet) + " on " + (c.queuePaper ? *c.queuePaper : "?"));
        print::Queue queue{"office", std::nullopt};
        if (c.queuePaper)
            queue.paper = *print::ParsePaper(*c.queuePaper);
        const Outcome held = print::CheckQueueHolds(queue, *print::ParsePaper(c.sheet));
        ASSERT_EQ(static_cast<bool>(held), c.holds);
        if (!c.holds) {
            EXPECT_EQ(held.fault().code, Failure::kPrintQueuePaperTooSmall);
            EXPECT_EQ(held.fault().particulars,
                      (std::vector<std::string>{print::DescribePaper(*print::ParsePaper(c.sheet)),
                                                "office", print::DescribePaper(*queue.paper)}));
        }
    }
}

constexpr int kDpi = 600;
constexpr int kColumns = 40;
constexpr int kRows = 24;

class QueueCliTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { cups = new PrivateCups; }
    static void TearDownTestSuite() {
        delete cups;
        cups = nullptr;
    }
    void SetUp() override {
        if (!cups->Unavailable().empty())
            GTEST_SKIP() << cups->Unavailable();
        if (!HavePoppler())
            GTEST_SKIP() << "pdftoppm/pdftotext not found (Debian package poppler-utils)";
        cups->ClearPrinted();
        const CBmpImage secret =
            MakePicture(kColumns, kRows, 1, [](int row, int column) { return row < column; });
        ASSERT_TRUE(secret.Write(dir.File("secret.bmp")));
        ASSERT_EQ(
            Cli("split " + dir.File("secret.bmp") + " --scheme 2-2 --seed 7 -o " + dir.File("set"))
                .exitCode,
            0);
        for (const char* name : {"capa1.bmp", "capa2.bmp"}) {
            shares.emplace_back();
            ASSERT_TRUE(shares.back().Read(dir.File("set/") + name));
        }
    }
    // The system's paper is A4 whatever this machine says, so that a queue's
    // paper shows where it is taken.
    static CommandResult Cli(const std::string& arguments) {
        return RunCommand("env -u PAPERCONF PAPERSIZE=a4 " + std::string(LUMISPLIT_CLI) + " " +
                          arguments);
    }
    std::string Shares() const {
        return dir.File("set/capa1.bmp") + " " + dir.File("set/capa2.bmp");
    }
    static std::string PdfInfo(const std::string& pdf) {
        return RunCommand("pdfinfo '" + pdf + "'").out;
    }

    static PrivateCups* cups;
    TempDir dir;
    std::vector<CBmpImage> shares;
};

PrivateCups* QueueCliTest::cups = nullptr;

struct QueueCase {
    const char* queue;
    const char* paper;
    const char* pageSize; // as pdfinfo says it
    double barDots;       // 50 mm, or 2 in on an inch paper
};

class QueuePrintTest : public QueueCliTest, public ::testing::WithParamInterface<QueueCase> {};

// What comes out of the queue is what was sent: vector modules of whole dots
// at the module size, as black as the share, the scale bar at its length, on
// the queue's paper, titled with the set.
TEST_P(QueuePrintTest, ComesOutAtTrueSizeOnTheQueuesPaper) {
    const QueueCase& c = GetParam();
    const CommandResult sent = Cli("print " + Shares() + " --lp=" + c.queue);
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(sent.out.rfind(std::string(c.queue) + "-", 0), 0u) << sent.out;
    EXPECT_NE(
        sent.err.find(std::string("paper: ") + c.paper + ", from the printer queue " + c.queue),
        std::string::npos)
        << sent.err;
    const std::vector<std::string> printed = cups->PrintedAfterJobs();
    ASSERT_EQ(printed.size(), 1u) << cups->PendingJobs();
    const std::string info = PdfInfo(printed[0]);
    EXPECT_NE(info.find(std::string("Page size:       ") + c.pageSize), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("scheme (2,2): shares 1, 2 of 2"), std::string::npos) << info;
    // Vectors all the way: no picture was made of the sheet on the way.
    const CommandResult images = RunCommand("pdfimages -list '" + printed[0] + "'");
    EXPECT_EQ(std::count(images.out.begin(), images.out.end(), '\n'), 2) << images.out;

    print::PrintOptions options;
    options.paper = *print::ParsePaper(c.paper);
    const Result<print::SheetPlan> plan =
        print::PlanSheets(shares[0].Width(), shares[0].Height(), options, "test");
    ASSERT_TRUE(plan);
    fs::create_directories(dir.path() / "raster");
    const std::vector<Raster> pages = RasterisePdf(printed[0], kDpi, dir.File("raster"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(TrueSizeMismatches(pages, *plan, shares, kDpi, c.barDots), "");
}

INSTANTIATE_TEST_SUITE_P(
    Queues, QueuePrintTest,
    ::testing::Values(QueueCase{"lumisplit-a4", "A4", "595 x 842 pts (A4)", 50 / 25.4 * kDpi},
                      QueueCase{"lumisplit-letter", "Letter", "612 x 792 pts (letter)",
                                2.0 * kDpi}),
    [](const auto& info) { return std::string(info.index == 0 ? "A4" : "Letter"); });

TEST_F(QueueCliTest, ASheetTheQueueCannotHoldIsRefusedAndNothingIsSent) {
    const CommandResult refused =
        Cli("print " + Shares() + " --paper a4 --lp=lumisplit-letter -o " + dir.File("kept.pdf"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("The sheets are A4 (210 x 297 mm), larger than the paper of the "
                               "printer queue lumisplit-letter, Letter (215.9 x 279.4 mm)"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out, "");
    EXPECT_FALSE(fs::exists(dir.File("kept.pdf")));
    EXPECT_TRUE(cups->PrintedAfterJobs().empty());
}

// A queue that takes no jobs: the refusal names it, and the PDF sent in its
// place is not left behind.
TEST_F(QueueCliTest, AQueueThatTakesNoJobIsNamedAndNothingIsLeft) {
    ASSERT_EQ(RunCommand("cupsreject lumisplit-a4").exitCode, 0);
    fs::create_directories(dir.path() / "spool");
    const CommandResult refused =
        RunCommand("env TMPDIR=" + dir.File("spool") + " " + LUMISPLIT_CLI + " print " + Shares() +
                   " --lp=lumisplit-a4");
    RunCommand("cupsaccept lumisplit-a4");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("The printer queue lumisplit-a4 did not take the sheets: "),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(fs::is_empty(dir.path() / "spool"));
    EXPECT_TRUE(cups->PrintedAfterJobs().empty());
}

TEST_F(QueueCliTest, TheDefaultQueueWhenNoneIsNamedAndAPdfKeptWhenAsked) {
    const CommandResult none = Cli("print " + Shares() + " --lp");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("No default printer queue is set"), std::string::npos) << none.err;

    cups->SetDefault("lumisplit-letter");
    // Sheets written to a file go on the default queue's paper unless a paper is asked for.
    for (const auto& [environment, said, size] :
         {std::tuple{"env -u PAPERSIZE -u PAPERCONF",
                     "paper: Letter, from the default printer queue lumisplit-letter", "(letter)"},
          std::tuple{"env -u PAPERCONF PAPERSIZE=a4",
                     "paper: A4, from the PAPERSIZE environment variable", "(A4)"}}) {
        const CommandResult written =
            RunCommand(std::string(environment) + " " + LUMISPLIT_CLI + " print " + Shares() +
                       " -o " + dir.File("file.pdf"));
        ASSERT_EQ(written.exitCode, 0) << written.err;
        EXPECT_NE(written.err.find(said), std::string::npos) << written.err;
        EXPECT_NE(PdfInfo(dir.File("file.pdf")).find(size), std::string::npos) << said;
    }
    const CommandResult sent =
        Cli("print " + Shares() + " --lp -o " + dir.File("kept.pdf") + " --module 1mm");
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(sent.out.substr(0, sent.out.find('\n')), dir.File("kept.pdf"));
    EXPECT_NE(sent.out.find("lumisplit-letter-"), std::string::npos) << sent.out;
    EXPECT_NE(PdfInfo(dir.File("kept.pdf")).find("612 x 792 pts"), std::string::npos);
    ASSERT_EQ(cups->PrintedAfterJobs().size(), 1u);
}

} // namespace
} // namespace lumisplit::test
