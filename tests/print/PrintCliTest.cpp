// lumisplit-cli print and split --print from the outside: the sheets measured
// on poppler's rasterisation at 600 dpi (pdftoppm, pdftotext), the SVG and PNG
// files, the calibration sheet, and the refusals that write nothing.

#include "print/PageLayout.h"
#include "print/PngDensity.h"
#include "print/Raster.h"
#include "shares/ShareTestSupport.h"
#include "support/TestSupport.h"

#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <regex>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;
using print::PlanSheets;
using print::PrintOptions;
using print::SheetPlan;

// Poppler rasterises at the same 600 dpi the plans use, so plan dots and raster pixels are one to
// one.
constexpr int kRasterDpi = 600;
// Every share the fixture writes is 10 columns by 8 rows.
constexpr int kColumns = 10;
constexpr int kRows = 8;

// Black where row plus column is even. MakePicture counts rows from the bottom, which the tests
// undo with kRows - 1 - row.
bool Checker(int row, int column) {
    return (row + column) % 2 == 0;
}

class PrintCliTest : public ::testing::Test {
protected:
    // a.bmp and c.bmp hold the same checkerboard at 1 and 24 bits per pixel; b.bmp holds its
    // inverse, so the sheets of a and b are complementary.
    void SetUp() override {
        Save(MakePicture(kColumns, kRows, 1, Checker), "a.bmp");
        Save(MakePicture(kColumns, kRows, 1, [](int r, int c) { return !Checker(r, c); }), "b.bmp");
        Save(MakePicture(kColumns, kRows, 24, Checker), "c.bmp");
    }
    void Save(const CBmpImage& image, const std::string& name) {
        ASSERT_TRUE(image.Write(dir.File(name)));
    }
    // The sheets go on A4 unless a test says otherwise, whatever paper this
    // machine has set.
    CommandResult Cli(const std::string& arguments,
                      const std::string& environment = "PAPERSIZE=a4") {
        // The machine's printers are not the test's: no print service answers.
        return RunCommand("env -u PAPERCONF CUPS_SERVER=" + dir.File("no-print-service.sock") +
                          " " + environment + " " + std::string(LUMISPLIT_CLI) + " " + arguments);
    }
    // Single-quoted, because the arguments pass through a shell command line.
    std::string In(const std::string& name) const {
        return std::string("'") + dir.File(name) + "'";
    }
    // The plan the CLI follows for this module (none: the largest that fits)
    // and paper at 600 dpi.
    static SheetPlan Plan(std::optional<std::string> module, const char* paper,
                          int columns = kColumns, int rows = kRows) {
        // A module is set only when given; otherwise PlanSheets fits one. The dpi stays at its
        // default, which must equal kRasterDpi for the pixel checks.
        PrintOptions options;
        if (module)
            options.module = *print::ParseLength(*module);
        options.paper = *print::ParsePaper(paper);
        const Result<SheetPlan> plan = PlanSheets(columns, rows, options, "test");
        // On a refusal the test records a failure here and carries on with an empty plan instead
        // of dereferencing a failed result.
        EXPECT_TRUE(plan);
        return plan ? *plan : SheetPlan{};
    }
    std::vector<Raster> Rasterise(const std::string& pdf) {
        fs::create_directories(dir.path() / "raster");
        return RasterisePdf(dir.File(pdf), kRasterDpi, dir.File("raster"));
    }

    // A fresh folder for each test, holding its shares, outputs and rasters.
    TempDir dir;
};

// Used as a statement at a test's start: GTEST_SKIP leaves the test when poppler's tools are
// missing.
#define SKIP_WITHOUT_POPPLER()                                                                     \
    if (!HavePoppler())                                                                            \
    GTEST_SKIP() << "pdftoppm/pdftotext not found (Debian package poppler-utils)"

// Centre of module (row from the top, column) of a sheet.
std::pair<int, int> ModuleCentre(const SheetPlan& plan, int row, int column) {
    // Rows count from the top of the sheet. With 11-dot modules, row 2, column 3 is at picture.x +
    // 38, picture.y + 27.
    return {plan.picture.x + column * plan.moduleDots + plan.moduleDots / 2,
            plan.picture.y + row * plan.moduleDots + plan.moduleDots / 2};
}

// Three shares on 100 x 120 mm with no module asked. Every page must carry each module at its
// planned place and size, nothing else near the picture, identical marks and one set id.
TEST_F(PrintCliTest, PdfPagesMeasureTrueSizeWithMarksAndLabels) {
    SKIP_WITHOUT_POPPLER();
    const auto result = Cli("print " + In("a.bmp") + " " + In("b.bmp") + " " + In("c.bmp") +
                            " -o " + In("out.pdf") + " --scheme '(2,3)' --paper 100x120mm");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // On success the command prints only the written file's path.
    EXPECT_EQ(result.out, dir.File("out.pdf") + "\n");
    const std::vector<Raster> pages = Rasterise("out.pdf");
    ASSERT_EQ(pages.size(), 3u);
    const SheetPlan plan = Plan(std::nullopt, "100x120mm");
    ASSERT_EQ(plan.moduleDots, 11); // 0.5 mm is 11.8 dots: at most that, 0.466 mm on paper
    const int wanted = plan.moduleDots;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const Raster& page = pages[p];
        // 100 mm at 600 dpi is 2362.2 pixels, so one pixel of rounding is allowed.
        EXPECT_NEAR(page.width, 100 / 25.4 * kRasterDpi, 1);
        EXPECT_NEAR(page.height, 120 / 25.4 * kRasterDpi, 1);
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                // Pages 1 and 3 come from a.bmp and c.bmp, page 2 from the inverse b.bmp. A row
                // from the top is bmp row kRows - 1 - row.
                const bool black = Checker(kRows - 1 - row, column) == (p != 1);
                const auto [x, y] = ModuleCentre(plan, row, column);
                ASSERT_EQ(page.Black(x, y), black) << row << "," << column;
                if (black) {
                    // A black module's run across its centre must be the module width within a
                    // pixel, so modules neither shrink nor bleed.
                    EXPECT_NEAR(page.RunAcross(x, y), wanted, 1) << row << "," << column;
                }
            }
        // Nothing of the picture beyond its modules.
        const int right = plan.picture.x + kColumns * plan.moduleDots;
        const int bottom = plan.picture.y + kRows * plan.moduleDots;
        // The picture box widened by 20 pixels must hold exactly the 40 black modules of 11 x 11
        // pixels, 4840 in all. So no mark or label intrudes, and black modules are printed whole.
        EXPECT_EQ(page.BlackIn(plan.picture.x - 20, plan.picture.y - 20, right + 20, bottom + 20),
                  kColumns * kRows / 2 * wanted * wanted);
    }
    // The scale bar measures 50 mm.
    const int barRow = plan.footer.y + print::MillimetresToDots(2.5, kRasterDpi) - 3;
    EXPECT_NEAR(pages[0].RunAcross(plan.footer.x + 100, barRow), 50 / 25.4 * kRasterDpi, 1);
    // The marks: present, and pixel for pixel the same on every page.
    const int reach = print::MillimetresToDots(5, kRasterDpi);
    for (const print::DotPoint& c : plan.markCentres) {
        const auto crop = [&](const Raster& r) {
            std::vector<bool> bits;
            for (int y = c.y - reach; y < c.y + reach; ++y)
                for (int x = c.x - reach; x < c.x + reach; ++x)
                    bits.push_back(r.Black(x, y));
            return bits;
        };
        // More than 500 black pixels show the mark is drawn at all, before pages 2 and 3 are
        // compared bit for bit with page 1.
        EXPECT_GT(pages[0].BlackIn(c.x - reach, c.y - reach, c.x + reach, c.y + reach), 500);
        EXPECT_EQ(crop(pages[1]), crop(pages[0]));
        EXPECT_EQ(crop(pages[2]), crop(pages[0]));
    }

    // The module line reads 11 dots as 0.466 mm.
    const std::string text = PdfText(dir.File("out.pdf"));
    for (const char* words : {"Share 1 of 3", "Share 2 of 3", "Share 3 of 3", "scheme (2,3)",
                              "module 0.466 mm (11 dots at 600 dpi)", "b.bmp", "50 mm",
                              "print at 100 %, no fit to page"})
        EXPECT_NE(text.find(words), std::string::npos) << words << " in\n" << text;
    // A set id is two groups of four hex digits; all three pages must carry the same one.
    const std::regex setId("set ([0-9A-F]{4}-[0-9A-F]{4})");
    std::set<std::string> ids;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), setId);
         it != std::sregex_iterator(); ++it)
        ids.insert((*it)[1]);
    ASSERT_EQ(ids.size(), 1u) << text;
    // pdftotext ends each page with a form feed, so three form feeds confirm three pages.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);

    // Another run is another set.
    ASSERT_EQ(Cli("print " + In("a.bmp") + " -o " + In("again.pdf")).exitCode, 0);
    const std::string again = PdfText(dir.File("again.pdf"));
    std::smatch match;
    ASSERT_TRUE(std::regex_search(again, match, setId));
    EXPECT_EQ(ids.count(match[1]), 0u);
    EXPECT_NE(again.find("scheme (?,1)"), std::string::npos) << again;
}

// Each paper must give a page of its size within a pixel; Letter's 215.9 mm is exactly 5100
// pixels. The scale label is '2 in' on Letter and '50 mm' otherwise.
TEST_F(PrintCliTest, PagesHaveTheRequestedPaperSize) {
    SKIP_WITHOUT_POPPLER();
    for (const auto& [paper, width, height] :
         {std::tuple{"a4", 210.0, 297.0}, std::tuple{"letter", 215.9, 279.4},
          std::tuple{"150x100mm", 150.0, 100.0}}) {
        SCOPED_TRACE(paper);
        ASSERT_EQ(
            Cli("print " + In("a.bmp") + " -o " + In("paper.pdf") + " --paper " + paper).exitCode,
            0);
        const std::vector<Raster> pages = Rasterise("paper.pdf");
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NEAR(pages[0].width, width / 25.4 * kRasterDpi, 1);
        EXPECT_NEAR(pages[0].height, height / 25.4 * kRasterDpi, 1);
        const std::string text = PdfText(dir.File("paper.pdf"));
        EXPECT_NE(text.find(std::string(paper) == "letter" ? "2 in" : "50 mm"), std::string::npos);
    }
}

// Printed by split itself (BMP shares) and by print from the PNG shares split
// wrote: the same sheets either way.
TEST_F(PrintCliTest, TwoSheetsOfASplitLaidOnEachOtherShowTheSecret) {
    // The secret is a 12 x 12 black square, rows 6 to 17 and columns 8 to 19 counted from the
    // bottom.
    SKIP_WITHOUT_POPPLER();
    constexpr int kWidth = 32, kHeight = 24;
    const auto secretBlack = [](int row, int column) {
        return row >= 6 && row < 18 && column >= 8 && column < 20;
    };
    Save(MakePicture(kWidth, kHeight, 1, secretBlack), "secret.bmp");
    // Both routes use the same paper and a 0.25 mm module, so both PDFs follow one plan.
    const std::string sheet = " --paper 120x120mm --module 0.25mm";
    for (const std::string format : {"bmp", "png"}) {
        SCOPED_TRACE(format);
        const std::string set = "set-" + format, pdf = set + ".pdf";
        // split --print writes the shares and the sheets in one run and names the PDF on stdout.
        if (format == "bmp") {
            const auto result = Cli("split " + In("secret.bmp") + " --scheme 2-2 -o " + In(set) +
                                    " --print " + In(pdf) + sheet);
            ASSERT_EQ(result.exitCode, 0) << result.err;
            EXPECT_NE(result.out.find(dir.File(pdf)), std::string::npos) << result.out;
        } else {
            // The PNG route writes capa1.png and capa2.png into the set folder, then print lays
            // them out.
            ASSERT_EQ(Cli("split " + In("secret.bmp") + " --scheme 2-2 --format png -o " + In(set))
                          .exitCode,
                      0);
            const auto result = Cli("print " + In(set + "/capa1.png") + " " +
                                    In(set + "/capa2.png") + " -o " + In(pdf) + sheet);
            ASSERT_EQ(result.exitCode, 0) << result.err;
        }
        const std::vector<Raster> pages = Rasterise(pdf);
        ASSERT_EQ(pages.size(), 2u);
        const SheetPlan plan = Plan("0.25mm", "120x120mm", kWidth, kHeight);
        int whiteModules = 0, blackOverWhite = 0;
        for (int row = 0; row < kHeight; ++row)
            for (int column = 0; column < kWidth; ++column) {
                const auto [x, y] = ModuleCentre(plan, row, column);
                // Laid on each other, the sheets show black where either is black, so the OR of
                // the two pages is the overlay.
                const bool stacked = pages[0].Black(x, y) || pages[1].Black(x, y);
                // secretBlack counts rows from the bottom, so the top-down row is flipped.
                if (secretBlack(kHeight - 1 - row, column)) {
                    // A black secret module must come out black on the stack every time.
                    EXPECT_TRUE(stacked) << row << "," << column;
                } else {
                    ++whiteModules;
                    blackOverWhite += stacked ? 1 : 0;
                }
            }
        // White secret modules stack black about half the time. The 0.1 margin allows for chance
        // over the 624 white modules.
        EXPECT_NEAR(static_cast<double>(blackOverWhite) / whiteModules, 0.5, 0.1);
        const std::string text = PdfText(dir.File(pdf));
        EXPECT_NE(text.find("scheme (2,2)"), std::string::npos) << text;
        // The second sheet's label names its source, capa2.bmp or capa2.png.
        EXPECT_NE(text.find("capa2." + format), std::string::npos) << text;
    }
}

// A QR code of 4 pixels per module split by a method that keeps its size
// and printed: every QR module is 4 x 4 whole share modules, each module one
// colour edge to edge, and the stacked sheets' clean reveal (a QR module
// black only where all its 16 share modules are: a white one is so once in
// 65536) is the code, which a reader reads.
TEST_F(PrintCliTest, APrintedQrSecretKeepsItsModulesWholeAndReadsBack) {
    SKIP_WITHOUT_POPPLER();
    if (RunCommand("zbarimg --version").exitCode != 0)
        GTEST_SKIP() << "zbarimg not found (Debian package zbar-tools)";
    const std::string text = "Lumisplit QR 7";
    // --size 4 draws 4 pixels per QR module, so side / 4 is the code's module count.
    ASSERT_EQ(Cli("text --qr '" + text + "' --size 4 -o " + In("qr.bmp")).exitCode, 0);
    CBmpImage qr;
    ASSERT_TRUE(qr.Read(dir.File("qr.bmp")));
    const int side = qr.Width(), perModule = 4, modules = side / perModule;
    // A fixed seed makes the shares, and so the test, repeatable.
    const auto split = Cli("split " + In("qr.bmp") + " --scheme 2-2 --seed 11 -o " + In("set") +
                           " --print " + In("qr.pdf") + " --module 0.25mm");
    ASSERT_EQ(split.exitCode, 0) << split.err;
    const std::vector<Raster> pages = Rasterise("qr.pdf");
    ASSERT_EQ(pages.size(), 2u);
    // The sheets are on A4, which the fixture's PAPERSIZE=a4 sets.
    const SheetPlan plan = Plan("0.25mm", "a4", side, side);
    // At least 3 dots, so the points one dot in from each edge lie inside the module.
    ASSERT_GE(plan.moduleDots, 3);

    // One colour over each share module, a dot in from its edges, on each sheet.
    std::vector<std::vector<bool>> stacked(side, std::vector<bool>(side));
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            // x0, y0 is the share module's top-left dot on the page.
            const int x0 = plan.picture.x + column * plan.moduleDots,
                      y0 = plan.picture.y + row * plan.moduleDots;
            for (const Raster& page : pages) {
                const bool black = page.Black(x0 + plan.moduleDots / 2, y0 + plan.moduleDots / 2);
                // The centre's colour must hold at the four points one dot in from the corners, so
                // each module is one colour to its edges.
                for (const int dx : {1, plan.moduleDots - 2})
                    for (const int dy : {1, plan.moduleDots - 2})
                        ASSERT_EQ(page.Black(x0 + dx, y0 + dy), black) << row << "," << column;
                // Stacked is black where any sheet is black.
                stacked[row][column] = stacked[row][column] || black;
            }
        }
    // One pixel per QR module of the cleaned reveal.
    CBmpImage clean(modules, modules);
    int differ = 0;
    for (int row = 0; row < modules; ++row)
        for (int column = 0; column < modules; ++column) {
            // A QR module counts as black only if all 16 of its share modules are black on the
            // stack.
            bool allBlack = true;
            for (int y = 0; y < perModule; ++y)
                for (int x = 0; x < perModule; ++x)
                    allBlack = allBlack && stacked[row * perModule + y][column * perModule + x];
            // The code's own colour, sampled at the module's top-left pixel, with the row flipped
            // to bmp order.
            const bool code = qr.GetPixelBW(side - 1 - row * perModule, column * perModule) == 'b';
            // Every cleaned module must equal the code's.
            differ += allBlack != code;
            clean.SetPixelBW(modules - 1 - row, column, allBlack ? 1 : 0);
        }
    EXPECT_EQ(differ, 0);
    // Enlarged as a print is: readers miss codes of one pixel per module.
    CBmpImage large(modules * 4, modules * 4);
    for (int row = 0; row < large.Height(); ++row)
        for (int column = 0; column < large.Width(); ++column)
            large.SetPixelBW(row, column, clean.GetPixelBW(row / 4, column / 4) == 'b');
    ASSERT_TRUE(large.Write(dir.File("clean.bmp")));
    // With --raw, zbarimg prints just the decoded text and a newline.
    EXPECT_EQ(RunCommand("zbarimg --raw -q " + In("clean.bmp")).out, text + "\n");
}

TEST_F(PrintCliTest, ALargeShareFitsA4WithoutAModuleGiven) {
    // A 480 x 640 share on A4 with no module asked: the plan picks 8 dots, 0.339 mm.
    SKIP_WITHOUT_POPPLER();
    Save(MakePicture(480, 640, 1, Checker), "large.bmp");
    const auto result = Cli("print " + In("large.bmp") + " -o " + In("large.pdf"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<Raster> pages = Rasterise("large.pdf");
    ASSERT_EQ(pages.size(), 1u);
    const SheetPlan plan = Plan(std::nullopt, "a4", 480, 640);
    ASSERT_EQ(plan.moduleDots, 8);
    // The whole picture is on the page: its last modules stand where the plan says.
    for (const int column : {478, 479}) {
        const auto [x, y] = ModuleCentre(plan, 639, column);
        EXPECT_EQ(pages[0].Black(x, y), Checker(0, column)) << column;
    }
    EXPECT_NE(PdfText(dir.File("large.pdf")).find("module 0.339 mm (8 dots at 600 dpi)"),
              std::string::npos);
}

// Without --paper the sheets are on the system's paper, and the command says
// which and where from; a PDF's title names the set and what it holds, and
// its catalog asks for no scaling.
TEST_F(PrintCliTest, TheSystemsPaperUnlessOneIsGiven) {
    // The file's first line is a comment and its paper name is indented, so the reader must skip
    // both to find a5.
    SKIP_WITHOUT_POPPLER();
    std::ofstream(dir.File("paperconf")) << "# ours\n a5\n";
    // Each case replaces the fixture's PAPERSIZE=a4 with its own environment. The helper's env -u
    // PAPERCONF comes before it, so a case's PAPERCONF still reaches the command.
    const struct {
        std::string environment;
        const char* paper;
        double widthMm;
        double heightMm;
        std::string said;
    } cases[] = {
        {"PAPERSIZE=letter", "", 215.9, 279.4,
         "print: paper: Letter, from the PAPERSIZE environment variable\n"},
        {"PAPERCONF=" + In("paperconf"), "", 148, 210,
         "print: paper: A5, from the file PAPERCONF names (" + dir.File("paperconf") + ")\n"},
        {"PAPERSIZE=b7", "", 210, 297,
         "print: PAPERSIZE names the paper 'b7', which is not one we lay out: the sheets are on "
         "A4\nlumisplit-cli: print: paper: A4, as the PAPERSIZE environment variable names no "
         "paper we know\n"},
        {"PAPERSIZE=letter", "--paper a4", 210, 297, "print: paper: A4, from --paper\n"},
    };
    // An unknown PAPERSIZE falls back to A4 with two messages, and --paper overrides PAPERSIZE.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment + " " + c.paper);
        const auto result =
            Cli("print " + In("a.bmp") + " -o " + In("out.pdf") + " " + c.paper, c.environment);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        const CommandResult info = RunCommand("pdfinfo " + In("out.pdf"));
        std::smatch size;
        ASSERT_TRUE(std::regex_search(info.out, size,
                                      std::regex(R"(Page size: +([0-9.]+) x ([0-9.]+) pts)")))
            << info.out;
        // pdfinfo reports points: 215.9 mm is 612 pt, 148 mm is 419.5 pt.
        EXPECT_NEAR(std::stod(size[1]), c.widthMm / 25.4 * 72, 0.01);
        EXPECT_NEAR(std::stod(size[2]), c.heightMm / 25.4 * 72, 0.01);
        // With no --title, the title names the generated set, a single share's scheme and the
        // share count.
        EXPECT_TRUE(std::regex_search(
            info.out,
            std::regex(R"((^|\n)Title: +Set [A-Z0-9-]+, scheme \(\?,1\): share 1 of 1\n)")))
            << info.out;
        // The raw bytes must carry the catalog entry that asks for no print scaling.
        const std::vector<unsigned char> pdf = ReadFileBytes(dir.File("out.pdf"));
        EXPECT_NE(std::string(pdf.begin(), pdf.end())
                      .find("/ViewerPreferences << /PrintScaling /None >>"),
                  std::string::npos);
    }
}

// Gain given in dots and in mm: 0.085 mm at 600 dpi is 2.008 dots, so 2.
TEST_F(PrintCliTest, DotGainShrinksBlackModulesOnEverySide) {
    SKIP_WITHOUT_POPPLER();
    for (const auto& [gain, dots] : {std::pair{"1dot", 1}, std::pair{"0.085mm", 2}}) {
        SCOPED_TRACE(gain);
        ASSERT_EQ(Cli("print " + In("a.bmp") + " -o " + In("gain.pdf") +
                      " --paper 100x120mm --module 12dots --dot-gain " + gain)
                      .exitCode,
                  0);
        const std::vector<Raster> pages = Rasterise("gain.pdf");
        ASSERT_EQ(pages.size(), 1u);
        const SheetPlan plan = Plan("12dots", "100x120mm");
        // Row 7 from the top is bmp row 0, and Checker(0, 0) is black.
        const auto [x, y] = ModuleCentre(plan, kRows - 1, 0); // black in the checkerboard
        EXPECT_NEAR(pages[0].RunAcross(x, y), 12 - 2 * dots, 1);
        const int left = plan.picture.x, top = plan.picture.y + (kRows - 1) * 12;
        // Within its 12 x 12 module the black is (12 - 2d)^2 pixels: 100 for one dot of gain, 64
        // for two.
        EXPECT_EQ(pages[0].BlackIn(left, top, left + 12, top + 12),
                  (12 - 2 * dots) * (12 - 2 * dots));
        // The left d columns and the bottom d rows of the module stay white, so the gain trims
        // those edges too.
        EXPECT_EQ(pages[0].BlackIn(left, top, left + dots, top + 12), 0);
        EXPECT_EQ(pages[0].BlackIn(left, top + 12 - dots, left + 12, top + 12), 0);
    }
}

// SVG needs no poppler: the files themselves are parsed, one per page, s-1.svg and s-2.svg.
TEST_F(PrintCliTest, SvgIsSizedInMillimetresLikeThePdf) {
    const auto result = Cli("print " + In("a.bmp") + " " + In("b.bmp") + " -o " + In("s.svg") +
                            " --paper 100x120mm");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, dir.File("s-1.svg") + "\n" + dir.File("s-2.svg") + "\n");
    const SheetPlan plan = Plan(std::nullopt, "100x120mm");
    // About 0.0423 mm per dot, to convert plan dots to the SVG's millimetre units.
    const double mmPerDot = 25.4 / kRasterDpi;
    const int module = plan.moduleDots;
    // cairo keeps coordinates to 1/256 of the SVG's unit, here 4 micrometres (0.1 dot).
    constexpr double kSvgPrecision = 2.0 / 256;
    for (const char* name : {"s-1.svg", "s-2.svg"}) {
        SCOPED_TRACE(name);
        const auto bytes = ReadFileBytes(dir.File(name));
        const std::string svg(bytes.begin(), bytes.end());
        EXPECT_NE(svg.find(R"(width="100mm" height="120mm" viewBox="0 0 100 120")"),
                  std::string::npos);
        // The modules are the first filled path: rectangles M x y L x y L x y L x y Z in mm.
        const std::size_t at = svg.find("fill-rule");
        ASSERT_NE(at, std::string::npos);
        const std::size_t d = svg.find("d=\"", at) + 3;
        const std::string path = svg.substr(d, svg.find('"', d) - d);
        const std::string number = R"(\s+([0-9.]+))";
        // One closed four-corner rectangle, capturing its eight coordinates.
        const std::regex rect("M" + number + number + " L" + number + number + " L" + number +
                              number + " L" + number + number + " Z");
        double minX = 1e9, minY = 1e9, maxX = 0, maxY = 0;
        int rects = 0;
        for (auto it = std::sregex_iterator(path.begin(), path.end(), rect);
             it != std::sregex_iterator(); ++it, ++rects) {
            double x[4], y[4];
            for (int i = 0; i < 4; ++i) {
                x[i] = std::stod((*it)[1 + 2 * i]);
                y[i] = std::stod((*it)[2 + 2 * i]);
            }
            // Corners may come in any order, so the extents are taken by min and max.
            const auto [lox, hix] = std::minmax({x[0], x[1], x[2], x[3]});
            const auto [loy, hiy] = std::minmax({y[0], y[1], y[2], y[3]});
            EXPECT_NEAR(hix - lox, module * mmPerDot, kSvgPrecision);
            EXPECT_NEAR(hiy - loy, module * mmPerDot, kSvgPrecision);
            minX = std::min(minX, lox), maxX = std::max(maxX, hix);
            minY = std::min(minY, loy), maxY = std::max(maxY, hiy);
        }
        // The checkerboard has no runs to merge, so its 40 black modules give 40 rectangles.
        EXPECT_EQ(rects, kColumns * kRows / 2);
        // Both checkerboards have black modules on all four edges, so the rectangles' bounds are
        // the whole picture.
        EXPECT_NEAR(minX, plan.picture.x * mmPerDot, kSvgPrecision);
        EXPECT_NEAR(minY, plan.picture.y * mmPerDot, kSvgPrecision);
        EXPECT_NEAR(maxX - minX, kColumns * module * mmPerDot, kSvgPrecision);
        EXPECT_NEAR(maxY - minY, kRows * module * mmPerDot, kSvgPrecision);
    }
}

// At 300 dpi with 4-dot modules, each module must be exactly 16 black pixels or none, with nothing
// partial at its edges.
TEST_F(PrintCliTest, PngRecordsItsDpiAndHasExactModules) {
    const auto result = Cli("print " + In("a.bmp") + " " + In("b.bmp") + " -o " + In("p.png") +
                            " --dpi 300 --module 4dots --paper 100x120mm");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    PrintOptions options;
    options.dpi = 300;
    options.module = *print::ParseLength("4dots");
    options.paper = *print::ParsePaper("100x120mm");
    const Result<SheetPlan> plan = PlanSheets(kColumns, kRows, options, "test");
    ASSERT_TRUE(plan);
    for (const auto& [name, first] : {std::pair{"p-1.png", true}, std::pair{"p-2.png", false}}) {
        SCOPED_TRACE(name);
        const auto bytes = ReadFileBytes(dir.File(name));
        // The PNG records its density as 300 dpi.
        EXPECT_EQ(print::DensityOf(std::string(bytes.begin(), bytes.end())), 300);
        const Raster png = ReadPng(dir.File(name));
        // 100 mm at 300 dpi is 1181.1 pixels and 120 mm is 1417.3, rounded to 1181 and 1417.
        EXPECT_EQ(png.width, std::lround(100 / 25.4 * 300));
        EXPECT_EQ(png.height, std::lround(120 / 25.4 * 300));
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const int x = plan->picture.x + column * 4, y = plan->picture.y + row * 4;
                const bool black = Checker(kRows - 1 - row, column) == first;
                ASSERT_EQ(png.BlackIn(x, y, x + 4, y + 4), black ? 16 : 0) << row << "," << column;
            }
        // A 3-pixel frame around the picture holds no ink beyond the 40 modules of 16 pixels.
        EXPECT_EQ(png.BlackIn(plan->picture.x - 3, plan->picture.y - 3,
                              plan->picture.x + kColumns * 4 + 3, plan->picture.y + kRows * 4 + 3),
                  kColumns * kRows / 2 * 16);
    }
}

// The calibration sheet on Letter at the default 600 dpi. Module sizes are labelled in
// millimetres, the scale in inches, with the 100 % note.
TEST_F(PrintCliTest, CalibrationSheetLabelsItsPatches) {
    SKIP_WITHOUT_POPPLER();
    const auto result = Cli("print --calibration -o " + In("cal.pdf") + " --paper letter");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<Raster> pages = Rasterise("cal.pdf");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, 215.9 / 25.4 * kRasterDpi, 1);
    const std::string text = PdfText(dir.File("cal.pdf"));
    for (const char* words : {"Calibration sheet at 600 dpi", "0.254 mm /", "0.508 mm /",
                              "0.085 mm", "2 in", "print at 100 %, no fit to page"})
        EXPECT_NE(text.find(words), std::string::npos) << words << " in\n" << text;
    // Share 2 stands on the right half, half a page from share 1: the halves differ.
    const Raster& page = pages[0];
    // Every third pixel of the left half is compared with the one half a page to its right. Over
    // at least 1000 inked samples some must differ, so the halves hold two different shares.
    const int half = page.width / 2;
    long same = 0, black = 0;
    for (int y = 0; y < page.height; y += 3)
        for (int x = 0; x < half; x += 3)
            if (page.Black(x, y) || page.Black(x + half, y)) {
                ++black;
                same += page.Black(x, y) == page.Black(x + half, y) ? 1 : 0;
            }
    EXPECT_GT(black, 1000);
    EXPECT_LT(same, black);
}

// Each bad print option to split must fail before the share folder or any PDF exists. Usage errors
// exit 2; refusals of layout or output exit 1.
TEST_F(PrintCliTest, SplitRefusesPrintOptionsAndSheetsBeforeWritingShares) {
    struct Case {
        const char* options;
        int exitCode;
        const char* message;
    };
    // A FIFO named like a PDF; as an output it must be refused as not a regular file.
    ASSERT_EQ(::mkfifo(dir.File("pipe.pdf").c_str(), 0600), 0);
    // At 9600 dpi an A4 page is 79370 x 112252 pixels, which the PNG writer refuses.
    for (const Case& c :
         {Case{"--module 1mm", 2, "split: --module needs --print"},
          Case{"--print {dir}set.jpg", 2, "split: --print: '{dir}set.jpg' must end in .pdf"},
          Case{"--print {dir}set.pdf --paper 40x40mm", 1, "Cannot print on 40x40 mm"},
          Case{"--print {dir}set.pdf --module 0.01mm", 1, "smaller than one printer dot"},
          Case{"--print {dir}big.png --dpi 9600", 1,
               "Cannot write {dir}big-1.png: a page of 79370 x 112252 pixels is too large"},
          Case{"--print {dir}pipe.pdf", 1, "{dir}pipe.pdf is not a regular file"}}) {
        std::string options = c.options, message = c.message;
        // {dir} stands for the test folder; dir.File("") gives its path as a prefix.
        for (std::string* text : {&options, &message})
            for (std::size_t at; (at = text->find("{dir}")) != std::string::npos;)
                text->replace(at, 5, dir.File(""));
        SCOPED_TRACE(options);
        const auto result =
            Cli("split " + In("a.bmp") + " --scheme 2-2 -o " + In("set") + " " + options);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
        // Neither the share folder nor set.pdf may exist, so the refusal comes before split writes
        // anything.
        EXPECT_FALSE(fs::exists(dir.path() / "set"));
        EXPECT_FALSE(fs::exists(dir.path() / "set.pdf"));
    }
}

// Each of print's options must appear in its help, split's help must offer --print, and the
// general help must list print.
TEST_F(PrintCliTest, HelpNamesEveryOption) {
    const auto result = Cli("print --help");
    EXPECT_EQ(result.exitCode, 0);
    for (const char* word :
         {"-o OUT", "--module SIZE", "--dpi N", "--paper PAPER", "--dot-gain SIZE", "--no-marks",
          "--title TEXT", "--scheme TEXT", "--calibration", "fit to page"})
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
    const auto split = Cli("split --help");
    EXPECT_NE(split.out.find("--print OUT"), std::string::npos) << split.out;
    EXPECT_NE(Cli("--help").out.find("print "), std::string::npos);
}

// Glyphs an SVG places: one per character drawn.
std::size_t GlyphUses(const std::string& svg) {
    // Counts glyph references in the SVG, one per character drawn.
    std::size_t count = 0;
    for (std::size_t at = svg.find("href=\"#glyph"); at != std::string::npos;
         at = svg.find("href=\"#glyph", at + 1))
        ++count;
    return count;
}

std::string ReadText(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// A share file whose name is not UTF-8 (Linux allows any bytes) is printed
// with its full label, the bad bytes shown as U+FFFD, and the run says so;
// compared, in SVG and PNG, with the same print of a file of a valid name.
TEST_F(PrintCliTest, AShareNameThatIsNotUtf8IsLabelledInFull) {
    // The literal is split so that the hex escape ends at F1 and the a that follows is a letter,
    // not another hex digit.
    const std::string bad = "capa\xF1"
                            "a.bmp";
    const std::string good = "capa_a.bmp";
    fs::copy_file(dir.File("a.bmp"), dir.File(bad));
    fs::copy_file(dir.File("a.bmp"), dir.File(good));
    // The plan for the default module on 100 x 120 mm, used to subtract the picture's ink.
    const SheetPlan plan = Plan(std::nullopt, "100x120mm");
    for (const char* extension : {".pdf", ".svg", ".png"}) {
        SCOPED_TRACE(extension);
        const auto print = [&](const std::string& share, const std::string& out) {
            return Cli("print " + In(share) + " " + In("b.bmp") + " -o " + In(out + extension) +
                       " --paper 100x120mm");
        };
        const auto result = print(bad, "bad");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // The shown name has the replacement character's UTF-8 bytes, again split so the escape
        // stops before the a.
        EXPECT_NE(result.err.find("capa\xEF\xBF\xBD"
                                  "a.bmp is not valid UTF-8"),
                  std::string::npos)
            << result.err;
        // A PDF holds all pages in one file, while SVG and PNG write one file per page, so the
        // first is bad-1.
        const std::string first =
            std::string(extension) == ".pdf" ? "bad.pdf" : "bad-1" + std::string(extension);
        // For the PDF, the label's parts are read back as text, and the check is skipped without
        // poppler.
        if (std::string(extension) == ".pdf") {
            if (!HavePoppler())
                continue;
            const std::string text = PdfText(dir.File(first));
            for (const char* part :
                 {"Share 1 of 2", "scheme (?,2)", "module 0.", "capa", print::kHundredPercentNote})
                EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
            continue;
        }
        // The same print of a validly named copy is the reference.
        ASSERT_EQ(print(good, "good").exitCode, 0);
        const std::string reference = dir.File("good-1" + std::string(extension));
        if (std::string(extension) == ".svg") {
            // capa_a.bmp and the shown bad name have equally many characters, so equal glyph
            // counts mean the whole label was drawn.
            EXPECT_EQ(GlyphUses(ReadText(dir.File(first))), GlyphUses(ReadText(reference)));
            continue;
        }
        // The text's ink: all of it but the picture's (the same share in both).
        const auto textInk = [&](const std::string& png) {
            const Raster r = ReadPng(png);
            return r.BlackIn(0, 0, r.width, r.height) -
                   r.BlackIn(plan.picture.x, plan.picture.y,
                             plan.picture.x + kColumns * plan.moduleDots,
                             plan.picture.y + kRows * plan.moduleDots);
        };
        // The bad name's text must have at least 90 % of the reference's ink, allowing for the
        // replacement glyph's different shape.
        EXPECT_GT(textInk(dir.File(first)), textInk(reference) * 9 / 10);
    }
}

// A process gone (killed outright, a power cut) left its temporary; the next
// run into that folder removes it, and nothing of a name merely alike.
TEST_F(PrintCliTest, ARunRemovesTheTemporariesOfAProcessGone) {
    // A child that exits at once and is reaped by waitpid leaves the pid of a process that has
    // ended.
    const pid_t child = ::fork();
    if (child == 0)
        _exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child);
    // A stale temporary: a dot, the output's name, the ended pid with -2, and the suffix.
    const std::string stale = ".old.pdf." + gone + "-2.lumisplit-partial";
    // Names close to it, which must not be removed: a trailing ~, no leading dot, or no pid.
    const std::vector<std::string> alike = {".old.pdf." + gone + "-2.lumisplit-partial~",
                                            "old.pdf." + gone + "-2.lumisplit-partial",
                                            ".notes.lumisplit-partial"};
    for (const std::string& name : alike)
        WriteFileBytes(dir.File(name), {'x'});
    WriteFileBytes(dir.File(stale), {'x'});
    // The run writes out.pdf, a different name, yet must still clear the stale temporary left for
    // old.pdf in that folder.
    ASSERT_EQ(Cli("print " + In("a.bmp") + " -o " + In("out.pdf")).exitCode, 0);
    EXPECT_FALSE(fs::exists(dir.File(stale)));
    for (const std::string& name : alike)
        EXPECT_TRUE(fs::exists(dir.File(name))) << name;
}

// Killed while it writes a large PDF, by any of the signals that end a
// program from a terminal or a session, print leaves neither its temporary
// nor a changed output, and ends by that signal.
TEST_F(PrintCliTest, ASignalWhileWritingLeavesNoTemporary) {
    // Noise shares at one printer dot per module: pages of many runs, seconds
    // of writing.
    constexpr int kSide = 1500;
    // Nine 1500 x 1500 shares of random bits at one dot per module make the write long enough to
    // be caught midway.
    constexpr int kShares = 9;
    // A fixed seed keeps the shares identical from run to run.
    std::mt19937 random(7);
    std::vector<std::string> shares;
    for (int i = 1; i <= kShares; ++i) {
        shares.push_back(dir.File("n" + std::to_string(i) + ".bmp"));
        const std::vector<bool> bits = [&] {
            std::vector<bool> b(kSide * kSide);
            for (std::size_t j = 0; j < b.size(); ++j)
                b[j] = random() & 1;
            return b;
        }();
        ASSERT_TRUE(MakePicture(kSide, kSide, 1, [&bits](int r, int c) {
                        return bits[r * kSide + c];
                    }).Write(shares.back()));
    }
    const std::vector<unsigned char> old = {'o', 'l', 'd'};
    // SIGINT with no earlier output must leave none; SIGTERM and SIGHUP over an existing file must
    // leave its old bytes.
    for (const auto& [signal, outputThere] :
         {std::pair{SIGINT, false}, std::pair{SIGTERM, true}, std::pair{SIGHUP, true}}) {
        SCOPED_TRACE(strsignal(signal));
        // One folder per signal, so each run's temporaries are counted on their own.
        const fs::path folder = dir.path() / ("out" + std::to_string(signal));
        fs::create_directory(folder);
        const std::string output = (folder / "sheets.pdf").string();
        if (outputThere)
            WriteFileBytes(output, old);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // As a terminal would start it, whatever this test inherited.
            for (const int s : {SIGINT, SIGTERM, SIGHUP})
                std::signal(s, SIG_DFL);
            // The child's stdout and stderr are discarded.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            // argv for execv: the program path, print, the nine shares, the output and a one-dot
            // module. The strings stay in arguments while argv points into them.
            std::vector<std::string> arguments = {LUMISPLIT_CLI, "print"};
            arguments.insert(arguments.end(), shares.begin(), shares.end());
            for (const char* a : {"-o", output.c_str(), "--module", "1dots"})
                arguments.emplace_back(a);
            std::vector<char*> argv;
            for (std::string& a : arguments)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(LUMISPLIT_CLI, argv.data());
            // Reached only if execv fails, with 127 as the exit code.
            _exit(127);
        }
        // Waits for the temporary: the run is then writing.
        const auto temporaries = [&folder] {
            int count = 0;
            for (const auto& entry : fs::directory_iterator(folder))
                count += entry.path().filename().string().ends_with(".lumisplit-partial");
            return count;
        };
        int status = 0;
        bool ended = false;
        // Polls every 2 ms until a temporary shows up or the child ends; WNOHANG keeps waitpid
        // from blocking.
        while (temporaries() == 0 && !ended) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ended = ::waitpid(child, &status, WNOHANG) == child;
        }
        // If the run ended first, signalling it would test nothing.
        ASSERT_FALSE(ended) << "the run ended before it wrote: " << status;
        ::kill(child, signal);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must have ended by the very signal sent, not by an exit code.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << "status " << status << " (the run may have finished before the signal)";
        // No temporary may remain once the signal has ended the run.
        EXPECT_EQ(temporaries(), 0);
        if (outputThere)
            EXPECT_EQ(ReadFileBytes(output), old);
        else
            EXPECT_FALSE(fs::exists(output));
    }
}

// A disk really full (a small tmpfs, filled): each print format, and bw's
// PNG, give the system's reason and leave nothing. The writer's own seam
// covers this everywhere (RenderTest, MonoPngTest); this needs the right to
// mount, which root in a container may lack.
TEST_F(PrintCliTest, AFullDiskIsNamed) {
    // A 256 KiB tmpfs gives a real out-of-space error; without the right to mount, the test is
    // skipped.
    const fs::path disk = dir.path() / "disk";
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // Unmounts on every way out of the test; MNT_DETACH detaches it even while still in use.
    struct Unmount {
        const fs::path& disk;
        ~Unmount() { ::umount2(disk.c_str(), MNT_DETACH); }
    } unmount{disk};
    {
        // Writes 4 KiB blocks until write fails, leaving the disk full.
        const int filler = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(filler, 0);
        const std::vector<char> block(4096, 'x');
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        ::close(filler);
    }
    // Three print formats and bw's PNG, each writing into the full disk.
    for (const std::string& command :
         {"print " + In("a.bmp") + " " + In("b.bmp") + " -o '" + (disk / "out.pdf").string() + "'",
          "print " + In("a.bmp") + " " + In("b.bmp") + " -o '" + (disk / "out.svg").string() + "'",
          "print " + In("a.bmp") + " " + In("b.bmp") + " -o '" + (disk / "out.png").string() + "'",
          "bw " + In("c.bmp") + " -o '" + (disk / "x.png").string() + "'"}) {
        SCOPED_TRACE(command);
        const auto result = Cli(command);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
        // Only the filler remains: no output and no temporary.
        EXPECT_EQ(std::distance(fs::directory_iterator(disk), {}), 1);
    }
}

struct ErrorCase {
    const char* arguments; // {a}, {big}, {missing}, {dir} stand for files of the test folder
    int exitCode;
    const char* message; // a part of the first line on stderr
};

// The fixture, run once per ErrorCase.
class PrintCliErrorTest : public PrintCliTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(PrintCliErrorTest, ExitsWithAMessageAndWritesNothing) {
    // 600 x 600 is too large for A4 at 12 dots (7200 dots, 305 mm), and at 72 dpi even at one dot
    // (600 dots, 212 mm).
    Save(CBmpImage(600, 600), "big.bmp");
    // A directory where an output file would go.
    fs::create_directories(dir.path() / "taken.pdf");
    std::string arguments = GetParam().arguments;
    std::string message = GetParam().message;
    // {dir} maps to an empty name, giving the folder's path with its separator as a prefix.
    for (const auto& [token, file] :
         {std::pair{"{a}", "a.bmp"}, std::pair{"{big}", "big.bmp"},
          std::pair{"{missing}", "missing.bmp"}, std::pair{"{dir}", ""}}) {
        const std::string name = token;
        for (std::size_t at; (at = arguments.find(name)) != std::string::npos;)
            arguments.replace(at, name.size(), dir.File(file));
        for (std::size_t at; (at = message.find(name)) != std::string::npos;)
            message.replace(at, name.size(), dir.File(file));
    }
    // Every path in the test folder must be the same before and after, so a refusal writes
    // nothing, not even a temporary.
    std::set<fs::path> before;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        before.insert(entry.path());
    const auto result = Cli("print " + arguments);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    // Only the first line of stderr is searched, so the message must lead.
    EXPECT_NE(result.err.substr(0, result.err.find('\n')).find(message), std::string::npos)
        << result.err;
    EXPECT_EQ(result.out, "");
    std::set<fs::path> after;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        after.insert(entry.path());
    EXPECT_EQ(after, before);
}

// Option errors exit 2; refusals of layout, files or queue exit 1. In the shell's printf, the
// octal escapes become raw bytes that are not valid UTF-8. Each test is named case plus its index.
INSTANTIATE_TEST_SUITE_P(
    Errors, PrintCliErrorTest,
    ::testing::Values(
        ErrorCase{"{a} -o {dir}out.pdf --module 0.5cm", 2,
                  "print: --module: '0.5cm' is not a size (a number followed by mm, in or dots"},
        ErrorCase{"{a} -o {dir}out.pdf --dot-gain 2", 2, "print: --dot-gain: '2' is not a size"},
        ErrorCase{"{a} -o {dir}out.pdf --module 1000000000mm", 2,
                  "print: --module: '1000000000mm' is more than 5000 mm, the largest paper side"},
        ErrorCase{"{a} -o {dir}out.pdf --dot-gain 300000dots --dpi 72", 2,
                  "print: --dot-gain: '300000dots' is more than 5000 mm"},
        ErrorCase{"{a} -o {dir}out.pdf --paper 6000x100mm", 2,
                  "print: --paper: '6000x100mm' is not a paper (a4, letter or WIDTHxHEIGHTmm "
                  "with sides up to 5000 mm"},
        ErrorCase{"{a} -o {dir}out.pdf --module 0.01mm", 1,
                  "Cannot print: a module of 0.01 mm is smaller than one printer dot at 600 dpi"},
        ErrorCase{"{a} -o {dir}out.pdf --module 4dots --dot-gain 2dots", 1,
                  "Cannot print: a dot-gain allowance of 0.085 mm (2 dots at 600 dpi) on each "
                  "side leaves nothing of a module of 0.169 mm (4 dots at 600 dpi)"},
        // Text drawn on the sheets must be text: Latin-1 typed in a UTF-8 terminal.
        ErrorCase{"{a} -o {dir}out.pdf --title \"$(printf 'caf\\351')\"", 2,
                  "print: --title: the text given is not valid UTF-8"},
        ErrorCase{"{a} -o {dir}out.svg --title \"$(printf '\\377')\"", 2,
                  "print: --title: the text given is not valid UTF-8"},
        ErrorCase{"{a} -o {dir}out.png --title \"$(printf 'x\\300\\257')\"", 2,
                  "print: --title: the text given is not valid UTF-8"},
        ErrorCase{"{a} -o {dir}out.pdf --scheme \"$(printf '(2,2) \\351')\"", 2,
                  "print: --scheme: the text given is not valid UTF-8"},
        ErrorCase{"{a} -o {dir}out.svg --scheme \"$(printf '\\377')\"", 2,
                  "print: --scheme: the text given is not valid UTF-8"},
        ErrorCase{"{a} -o {dir}out.png --scheme \"$(printf '\\355\\240\\200')\"", 2,
                  "print: --scheme: the text given is not valid UTF-8"},
        ErrorCase{"{a} -o {dir}out.pdf --paper 40x40mm", 1,
                  "Cannot print on 40x40 mm: the paper leaves no room for a picture"},
        ErrorCase{"{big} -o {dir}out.svg --module 0.5mm", 1,
                  "Cannot print 1 share of 600 x 600 pixels on A4 with a module of 0.508 mm (12 "
                  "dots at 600 dpi): it does not fit; the largest module that fits is 0.254 mm "
                  "(6 dots at 600 dpi)"},
        ErrorCase{"{big} -o {dir}out.svg --dpi 72", 1,
                  "Cannot print 1 share of 600 x 600 pixels on A4: it does not fit even at one "
                  "printer dot per module at 72 dpi"},
        ErrorCase{"{a} {missing} -o {dir}out.pdf", 1, "ERROR: Cannot open {missing}"},
        ErrorCase{"{a} -o {dir}no/such/out.pdf", 1,
                  "Cannot write {dir}no/such/out.pdf: No such file or directory"},
        ErrorCase{"{a} -o {dir}taken.pdf", 1, "Cannot write {dir}taken.pdf: Is a directory"},
        ErrorCase{"{a} -o {dir}big.png --dpi 9600", 1,
                  "Cannot write {dir}big-1.png: a page of 79370 x 112252 pixels is too large"},
        ErrorCase{"{a} -o {dir}out.jpg", 2,
                  "print: -o: '{dir}out.jpg' must end in .pdf, .svg or .png"},
        ErrorCase{"{a} -o {dir}out.pdf --dpi 50", 2,
                  "print: --dpi: '50' is not a whole number from 72 to 9600"},
        ErrorCase{"{a} -o {dir}out.pdf --paper b5", 2, "print: --paper: 'b5' is not a paper"},
        ErrorCase{"{a}", 2, "print: no output given"},
        ErrorCase{"-o {dir}out.pdf", 2, "print: no share given"},
        ErrorCase{"{a} -o {dir}out.pdf --title x --title y", 2, "print: --title is given twice"},
        ErrorCase{"--calibration -o {dir}out.pdf --module 1mm", 2,
                  "print: --calibration takes only -o, --dpi and --paper"},
        ErrorCase{"--calibration -o {dir}out.pdf --lp", 2,
                  "print: --calibration takes only -o, --dpi and --paper"},
        ErrorCase{"{a} --lp=", 2, "print: --lp= needs a queue's name"},
        ErrorCase{"{a} --lp=x --lp", 2, "print: --lp is given twice"},
        ErrorCase{"{a} --lp -o {dir}out.svg", 2,
                  "print: --lp sends a PDF; -o must name a .pdf file"},
        // Asked before anything is written, whether or not a print service runs here.
        ErrorCase{"{a} --lp=lumisplit-no-such-queue -o {dir}out.pdf", 1,
                  "Cannot use the printer queue lumisplit-no-such-queue: "}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
} // namespace lumisplit::test
