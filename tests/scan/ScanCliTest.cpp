// lumisplit-cli scan on sheets that print made: rasterised by poppler, then
// turned, scaled, blurred, lit unevenly, warped and compressed by
// ImageMagick, so that every module read can be checked against the share
// that was printed. Skipped with the reason where a tool is missing.

#include "imaging/BmpImage.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace lumisplit::test {
namespace {

bool Have(const char* tool) {
    return RunCommand(std::string("command -v ") + tool).exitCode == 0;
}

CommandResult Cli(const std::string& arguments) {
    return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                      std::string(LUMISPLIT_CLI) + " " + arguments);
}

// Modules that differ between two pictures of the same size; -1 when either
// cannot be read or their sizes differ.
long ModuleErrors(const std::string& a, const std::string& b) {
    CBmpImage first, second;
    if (!first.Read(a) || !second.Read(b) || first.Width() != second.Width() ||
        first.Height() != second.Height())
        return -1;
    long errors = 0;
    for (int r = 0; r < first.Height(); ++r)
        for (int c = 0; c < first.Width(); ++c)
            errors += first.GetPixelBW(r, c) != second.GetPixelBW(r, c) ? 1 : 0;
    return errors;
}

// One share set of 60 x 40 pixels and its share 1 printed on a small paper
// with 0.5 mm and with 0.3 mm modules, rasterised at 300 and 600 dpi; made
// once for all the tests.
class Sheets {
public:
    Sheets() {
        CBmpImage secret(40, 60);
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 60; ++c)
                secret.SetPixelBW(r, c, r > 8 && r < 30 && c > 10 && c < 45 ? 1 : 0);
        ok = static_cast<bool>(secret.Write(dir.File("secret.bmp")));
        for (const std::string& command :
             {"split " + dir.File("secret.bmp") + " --scheme 2-2 --seed 11 -o " + dir.File("set"),
              "split " + dir.File("secret.bmp") + " --scheme 2-2 --seed 12 -o " + dir.File("other"),
              "print " + dir.File("set/capa1.bmp") + " --module 0.5mm --paper 90x100mm -o " +
                  dir.File("coarse.pdf"),
              "print " + dir.File("set/capa1.bmp") + " --module 0.3mm --paper 90x100mm -o " +
                  dir.File("fine.pdf"),
              "print " + dir.File("other/capa2.bmp") + " --module 0.5mm --paper 90x100mm -o " +
                  dir.File("stranger.pdf")})
            ok = ok && Cli(command).exitCode == 0;
        for (const char* page : {"coarse 300", "fine 600", "stranger 300"}) {
            const std::string name(page, std::string_view(page).find(' '));
            const std::string dpi = std::string(page).substr(name.size() + 1);
            ok = ok && RunCommand("pdftoppm -gray -singlefile -r " + dpi + " " +
                                  dir.File(name + ".pdf") + " " + dir.File(name))
                               .exitCode == 0;
        }
    }
    std::string File(const std::string& name) const { return dir.File(name); }
    bool ok = false;

private:
    TempDir dir;
};

class ScanCliTest : public testing::Test {
protected:
    // Every suite below shares the sheets, which go with the program's end.
    static void SetUpTestSuite() {
        if (!sheets && Have("pdftoppm") && Have("convert"))
            sheets = std::make_unique<Sheets>();
    }
    void SetUp() override {
        if (!Have("pdftoppm"))
            GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
        if (!Have("convert"))
            GTEST_SKIP() << "convert (imagemagick) is not installed";
        ASSERT_TRUE(sheets && sheets->ok) << "the sheets could not be made";
    }
    // ImageMagick's convert on `page` (a rasterised sheet, .pgm) with `operations`.
    static std::string Distort(const std::string& page, const std::string& operations,
                               const std::string& out) {
        const CommandResult made = RunCommand("convert " + sheets->File(page + ".pgm") + " " +
                                              operations + " " + sheets->File(out));
        EXPECT_EQ(made.exitCode, 0) << made.err;
        return sheets->File(out);
    }
    static std::unique_ptr<Sheets> sheets;
};

std::unique_ptr<Sheets> ScanCliTest::sheets;

// Light from one corner, a blur of about a pixel and JPEG at quality 75, after
// the case's own turning and scaling: a phone's photograph at its worst that we expect to read.
constexpr const char* kPhotograph =
    "-blur 0x1 \\( +clone -sparse-color Barycentric '0,0 white %[fx:w],%[fx:h] gray50' \\) "
    "-compose multiply -composite -quality 75";

struct Distortion {
    const char* name;
    const char* page; // coarse: 0.5 mm modules at 300 dpi; fine: 0.3 mm at 600 dpi
    const char* operations;
    bool photograph; // kPhotograph follows, and the page is a JPEG
};

const Distortion kDistortions[] = {
    {"AsRasterised", "coarse", "", false},
    {"TurnedLeftShrunk", "coarse", "-background white -rotate 5 -resize 97%", true},
    {"TurnedRightGrown", "coarse", "-background white -rotate -5 -resize 103%", true},
    {"SlightlyTurned", "coarse", "-background white -rotate 1.5", true},
    {"Warped", "coarse",
     "-virtual-pixel white -distort Perspective "
     "'0,0 12,6 1062,0 1040,22 0,1180 3,1158 1062,1180 1052,1180'",
     true},
    {"Noisy", "coarse", "-background white -rotate 2 -attenuate 0.5 +noise Gaussian", true},
    {"FineTurnedGrown", "fine", "-background white -rotate 3 -resize 102%", true},
    {"FineWarped", "fine",
     "-virtual-pixel white -distort Perspective "
     "'0,0 30,10 2125,0 2080,40 0,2362 8,2320 2125,2362 2100,2362'",
     true},
};

class DistortedSheetTest : public ScanCliTest, public testing::WithParamInterface<Distortion> {};

// Every module comes back as printed, its size measured from the page alone,
// and with the module given too.
TEST_P(DistortedSheetTest, ReadsEveryModule) {
    const Distortion& d = GetParam();
    const std::string page = Distort(
        d.page, std::string(d.operations) + (d.photograph ? std::string(" ") + kPhotograph : ""),
        std::string(d.name) + (d.photograph ? ".jpg" : ".png"));
    const std::string module = std::string(d.page) == "coarse" ? "0.5" : "0.3mm";
    for (const std::string& options : {std::string(), " --module " + module}) {
        const std::string out = sheets->File(std::string(d.name) + ".bmp");
        const CommandResult scan = Cli("scan " + page + " -o " + out + options);
        ASSERT_EQ(scan.exitCode, 0) << options << ": " << scan.err;
        EXPECT_EQ(ModuleErrors(out, sheets->File("set/capa1.bmp")), 0) << options;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, DistortedSheetTest, testing::ValuesIn(kDistortions),
                         [](const auto& info) { return std::string(info.param.name); });

// With the set's description at hand the share read is checked against it:
// named when it is one of the set's, told apart when it is of another set.
TEST_F(ScanCliTest, ChecksTheShareAgainstItsSet) {
    const std::string page = Distort("coarse", "-rotate 4", "set-page.png");
    CommandResult scan =
        Cli("scan " + page + " -o " + sheets->File("read1.bmp") + " --set " + sheets->File("set"));
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    EXPECT_NE(scan.out.find("60 x 40 modules"), std::string::npos) << scan.out;
    EXPECT_NE(scan.out.find("it is share 1 of set"), std::string::npos) << scan.out;

    // The set's description beside the output counts as --set.
    scan = Cli("scan " + page + " -o " + sheets->File("set/read.bmp"));
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    EXPECT_NE(scan.out.find("it is share 1 of set"), std::string::npos) << scan.out;

    scan = Cli("scan " + sheets->File("stranger.pgm") + " -o " + sheets->File("read2.bmp") +
               " --set " + sheets->File("set"));
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    EXPECT_NE(scan.out.find("NOT any share of set"), std::string::npos) << scan.out;
}

struct Refusal {
    const char* name;
    const char* make;   // convert's arguments before the page's name; empty: an empty file
    const char* reason; // what stderr says after the page's name
};

const Refusal kRefusals[] = {
    {"EmptyFile", "", ""},
    {"BlankPaper", "-size 600x800 xc:white", "shows no registration marks"},
    {"NotASheet", "rose: -resize 600%", "shows no registration marks"},
    {"CutAtTheBottom", "@coarse -crop 1063x520+0+0 +repage",
     ": found the marks at top left and top right; the bottom ones are missing — is the page "
     "cut?"},
    {"CutAtTheRight", "@coarse -crop 530x1181+0+0 +repage",
     ": found the marks at top left and bottom left; the right ones are missing"},
    {"OneMarkOnly", "@coarse -crop 530x520+0+0 +repage",
     ": found the marks at top left; the ones at top right, bottom left and bottom right are "
     "missing"},
};

class RefusedPageTest : public ScanCliTest, public testing::WithParamInterface<Refusal> {};

// Refused with the page's name and the reason; nothing written.
TEST_P(RefusedPageTest, NamesWhatIsMissing) {
    const Refusal& r = GetParam();
    const std::string page = sheets->File(std::string(r.name) + ".png");
    std::string make = r.make;
    if (make.empty())
        WriteFileBytes(page, {});
    else {
        if (make.starts_with("@coarse"))
            make = sheets->File("coarse.pgm") + make.substr(7);
        ASSERT_EQ(RunCommand("convert " + make + " " + page).exitCode, 0);
    }
    const std::string out = sheets->File(std::string(r.name) + ".bmp");
    const CommandResult scan = Cli("scan " + page + " -o " + out);
    EXPECT_EQ(scan.exitCode, 1);
    EXPECT_NE(scan.err.find(page), std::string::npos) << scan.err;
    EXPECT_NE(scan.err.find(r.reason), std::string::npos) << scan.err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

INSTANTIATE_TEST_SUITE_P(Pages, RefusedPageTest, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Refusals of the request itself: the page as its own output (left as it
// was), a set folder without a description, a module that is no size.
TEST_F(ScanCliTest, RefusesWhatWouldLoseOrCannotBe) {
    const std::string page = Distort("coarse", "", "own.png");
    const std::vector<unsigned char> before = ReadFileBytes(page);
    CommandResult scan = Cli("scan " + page + " -o " + page);
    EXPECT_EQ(scan.exitCode, 1);
    EXPECT_NE(scan.err.find("would replace the page it is read from, " + page), std::string::npos)
        << scan.err;
    EXPECT_EQ(ReadFileBytes(page), before);

    const std::string out = sheets->File("nowhere.bmp");
    scan = Cli("scan " + page + " -o " + out + " --set " + sheets->File("."));
    EXPECT_EQ(scan.exitCode, 1);
    EXPECT_NE(scan.err.find("lumisplit-set.json"), std::string::npos) << scan.err;
    EXPECT_FALSE(std::filesystem::exists(out));

    for (const char* module : {"0", "-1", "3dots", "wide", "11mm"}) {
        scan = Cli("scan " + page + " -o " + out + " --module " + module);
        EXPECT_EQ(scan.exitCode, 2) << module;
        EXPECT_NE(scan.err.find("--module"), std::string::npos) << scan.err;
    }
    for (const char* line : {"", "-o x.bmp", "a.png b.png -o x.bmp", "a.png -o", "a.png --set"})
        EXPECT_EQ(Cli(std::string("scan ") + line).exitCode, 2) << line;
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
} // namespace lumisplit::test
