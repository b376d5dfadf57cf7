// The update that makes cairo's PDF pages opaque and unscaled, on cairo's real
// output: the pages' latest revisions carry no transparency group, the
// catalog asks for no scaling, poppler opens the file and draws it pixel for
// pixel as cairo's own; and whatever cairo would not have written is refused.

#include "print/OpaquePdf.h"

#include "print/PageLayout.h"
#include "print/Raster.h"
#include "print/Render.h"
#include "shares/ShareTestSupport.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <sstream>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTitle = "Set K7QF, scheme (2,2): shares 1, 2 of 2";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Two labelled sheets of a small share, written as the print command writes
// them: the file and, cut at its first %%EOF, what cairo made of it.
struct WrittenSheets {
    std::string file;
    std::string cairo;

    explicit WrittenSheets(const TempDir& dir) {
        print::PrintOptions options;
        options.paper = *print::ParsePaper("100x120mm");
        const print::SheetPlan plan = *print::PlanSheets(12, 8, options, "test");
        const CBmpImage share =
            MakePicture(12, 8, 1, [](int r, int c) { return (r + c) % 3 == 0; });
        const std::string path = dir.File("sheets.pdf");
        EXPECT_TRUE(print::WritePages(
            path, print::PrintFormat::kPdf, 2, true,
            [&](int index) {
                return print::SharePage(plan, share, {index + 1, 2, "(2,2)", "K7QF", "", "a.bmp"});
            },
            kTitle));
        file = ReadAll(path);
        cairo = file.substr(0, file.find("%%EOF\n") + 6);
    }
};

// A reader of the test's own: the latest text of object `number`, found
// through the last cross-reference section that lists it (following /Prev).
std::string LatestObject(const std::string& pdf, long number) {
    std::size_t xref = std::stoul(pdf.substr(pdf.rfind("startxref") + 10));
    for (int sections = 0; sections < 8; ++sections) {
        const std::size_t trailer = pdf.find("trailer", xref);
        std::istringstream table(pdf.substr(xref + 5, trailer - xref - 5));
        long first = 0;
        long count = 0;
        while (table >> first >> count)
            for (long n = first; n < first + count; ++n) {
                std::string offset, generation, kind;
                table >> offset >> generation >> kind;
                if (n == number && kind == "n") {
                    const std::size_t at = std::stoul(offset);
                    return pdf.substr(at, pdf.find("endobj", at) - at);
                }
            }
        const std::size_t prev = pdf.find("/Prev", trailer);
        if (prev == std::string::npos || prev > pdf.find("startxref", trailer))
            return {};
        xref = std::stoul(pdf.substr(prev + 6));
    }
    return {};
}

// The page objects' numbers, from cairo's page tree.
std::vector<long> PageNumbers(const std::string& pdf) {
    std::vector<long> numbers;
    const std::regex page(R"((\d+) 0 obj\s*<< /Type /Page\b)");
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), page); it != std::sregex_iterator();
         ++it)
        numbers.push_back(std::stol((*it)[1]));
    return numbers;
}

TEST(OpaquePdf, PagesLoseTheirGroupAndTheCatalogAsksForNoScaling) {
    TempDir dir;
    const WrittenSheets sheets(dir);
    const std::vector<long> pages = PageNumbers(sheets.cairo);
    ASSERT_EQ(pages.size(), 2u);
    for (const long page : pages) {
        SCOPED_TRACE(page);
        // cairo writes the group: otherwise this shows nothing.
        EXPECT_NE(LatestObject(sheets.cairo, page).find("/S /Transparency"), std::string::npos);
        const std::string latest = LatestObject(sheets.file, page);
        EXPECT_NE(latest.find("/Type /Page"), std::string::npos) << latest;
        EXPECT_EQ(latest.find("/Group"), std::string::npos) << latest;
        EXPECT_EQ(latest.find("/Transparency"), std::string::npos) << latest;
    }
    const std::smatch root = [&] {
        std::smatch match;
        std::regex_search(sheets.file.cbegin() + static_cast<long>(sheets.cairo.size()),
                          sheets.file.cend(), match, std::regex(R"(/Root (\d+) 0 R)"));
        return match;
    }();
    ASSERT_FALSE(root.empty());
    const std::string catalog = LatestObject(sheets.file, std::stol(root[1]));
    EXPECT_NE(catalog.find("/Type /Catalog"), std::string::npos) << catalog;
    EXPECT_NE(catalog.find("/ViewerPreferences << /PrintScaling /None >>"), std::string::npos)
        << catalog;
}

TEST(OpaquePdf, PopplerReadsTheTitleAndDrawsEveryPageAsCairoDid) {
    if (!HavePoppler())
        GTEST_SKIP() << "pdftoppm/pdfinfo not found (Debian package poppler-utils)";
    TempDir dir;
    const WrittenSheets sheets(dir);
    const CommandResult info = RunCommand("pdfinfo -f 1 -l 2 '" + dir.File("sheets.pdf") + "'");
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_TRUE(std::regex_search(info.out, std::regex(R"((^|\n)Title: +Set K7QF, scheme \(2,2\): )"
                                                       R"(shares 1, 2 of 2\n)")))
        << info.out;
    EXPECT_TRUE(std::regex_search(info.out, std::regex(R"(\nPages: +2\n)"))) << info.out;
    std::smatch sizes;
    ASSERT_TRUE(std::regex_search(
        info.out, sizes, std::regex(R"(Page +1 size: +(.*)\n(?:.*\n)*Page +2 size: +(.*))")))
        << info.out;
    EXPECT_EQ(sizes[1], sizes[2]); // one paper for the whole document
    EXPECT_TRUE(info.err.empty()) << info.err;

    WriteAll(dir.File("cairo.pdf"), sheets.cairo);
    fs::create_directories(dir.path() / "before");
    fs::create_directories(dir.path() / "after");
    const std::vector<Raster> before = RasterisePdf(dir.File("cairo.pdf"), 600, dir.File("before"));
    const std::vector<Raster> after = RasterisePdf(dir.File("sheets.pdf"), 600, dir.File("after"));
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), 2u);
    for (std::size_t p = 0; p < after.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        ASSERT_EQ(after[p].width, before[p].width);
        ASSERT_EQ(after[p].height, before[p].height);
        EXPECT_GT(after[p].BlackIn(0, 0, after[p].width, after[p].height), 10000);
        EXPECT_TRUE(after[p].grey == before[p].grey);
    }
}

// What a printing system's PDF filter makes of the sheets keeps them vector:
// the modules stay rectangles, with no image anywhere.
TEST(OpaquePdf, GhostscriptKeepsTheModulesAsRectangles) {
    if (RunCommand("gs --version").exitCode != 0)
        GTEST_SKIP() << "gs not found (Debian package ghostscript)";
    TempDir dir;
    const WrittenSheets sheets(dir);
    const CommandResult gs =
        RunCommand("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -dCompressPages=false "
                   "-sOutputFile='" +
                   dir.File("gs.pdf") + "' '" + dir.File("sheets.pdf") + "'");
    ASSERT_EQ(gs.exitCode, 0) << gs.err;
    const std::string out = ReadAll(dir.File("gs.pdf"));
    // Its objects are plain text, or finding no image would prove nothing.
    ASSERT_NE(out.find("/Type/Page"), std::string::npos);
    EXPECT_EQ(out.find("/Image"), std::string::npos);
    std::size_t rectangles = 0;
    for (std::size_t at = out.find(" re\n"); at != std::string::npos;
         at = out.find(" re\n", at + 1))
        ++rectangles;
    EXPECT_GE(rectangles, 2u * 12 * 8 / 3); // at least every black module of both sheets
}

// cairo's output with one thing changed in place (offsets kept): each is
// refused, and the refusal says what.
TEST(OpaquePdf, RefusesWhatCairoDoesNotWriteForOurSheets) {
    TempDir dir;
    const WrittenSheets sheets(dir);
    const std::string& cairo = sheets.cairo;
    ASSERT_FALSE(print::OpaquePagesUpdate(cairo).bytes.empty());

    const auto replaced = [&](const std::string& from, const std::string& to, bool last = false) {
        std::string pdf = cairo;
        const std::size_t at = last ? pdf.rfind(from) : pdf.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        EXPECT_EQ(from.size(), to.size());
        return at == std::string::npos ? pdf : pdf.replace(at, from.size(), to);
    };
    const std::size_t secondBox = cairo.find("/MediaBox [ 0 0 ", cairo.find("/MediaBox") + 1);
    std::string twoSizes = cairo;
    twoSizes[secondBox + 16] = twoSizes[secondBox + 16] == '1' ? '2' : '1';
    const std::size_t xref = std::stoul(cairo.substr(cairo.rfind("startxref") + 10));
    std::string badOffset = cairo;
    badOffset[cairo.find('\n', xref + 5) + 1 + 20 + 9] ^= 1; // object 1's offset, one byte off

    const struct {
        const char* what;
        std::string pdf;
        const char* refusal;
    } cases[] = {
        {"a page with an unknown entry", replaced("/Group", "/Grupo"), "has /Grupo"},
        {"a graphics state not opaque", replaced("/ca 1", "/ca 0"), "is not opaque"},
        {"a resource of another kind", replaced("/Font", "/Shdw"), "resources has /Shdw"},
        {"an encrypted file", replaced("/Info", "/Encr", true), "trailer has /Encr"},
        {"pages of two sizes", twoSizes, "more than one size"},
        {"an object not where the table says", badOffset, "cannot be read"},
        {"a file cut short", cairo.substr(0, cairo.size() - 4), "end of the file"},
        {"a file already updated", sheets.file, "cross-reference table"},
        {"no PDF at all", "startxref\n0\n%%EOF\n", "no PDF header"},
        {"nothing", "", "no PDF header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const print::OpaqueUpdate update = print::OpaquePagesUpdate(c.pdf);
        EXPECT_TRUE(update.bytes.empty());
        EXPECT_NE(update.refusal.find(c.refusal), std::string::npos) << update.refusal;
    }
}

} // namespace
} // namespace lumisplit::test
