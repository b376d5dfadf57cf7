// WritePages in every format: all the files of a run or none, and a path that
// names something other than a regular file stops the run before anything is
// written; a full disk says so; a label is drawn whatever bytes it is given,
// and a page cairo could not draw in full is refused.

#include "print/Render.h"

#include "base/Utf8.h"
#include "imaging/AtomicFile.h"
#include "print/PageLayout.h"
#include "print/Raster.h"
#include "shares/ShareTestSupport.h"
#include "support/FileNodes.h"
#include "support/TestSupport.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;
using print::PrintFormat;

// A small page with something on it.
print::Page APage(int) {
    print::Page page;
    page.dpi = 72;
    page.width = 100;
    page.height = 80;
    page.modules = {{10, 10, 20, 20}};
    return page;
}

std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

struct Output {
    PrintFormat format;
    const char* extension;
};
const Output kOutputs[] = {
    {PrintFormat::kPdf, ".pdf"}, {PrintFormat::kSvg, ".svg"}, {PrintFormat::kPng, ".png"}};

TEST(WritePages, WritesEveryFileOfTheRun) {
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.extension);
        TempDir dir;
        const std::string path = dir.File(std::string("out") + output.extension);
        ASSERT_TRUE(print::WritePages(path, output.format, 2, true, APage));
        const std::vector<std::string> files = print::OutputPaths(path, output.format, 2, true);
        std::set<std::string> expected;
        for (const std::string& file : files) {
            expected.insert(fs::path(file).filename().string());
            EXPECT_GT(fs::file_size(file), 0u) << file;
        }
        EXPECT_EQ(Names(dir.path()), expected);
    }
}

// The node stands at the path of the run's last file: the files before it
// are not written either.
TEST(WritePages, RefusesWhatIsNotARegularFileAndWritesNothing) {
    for (const Output& output : kOutputs) {
        for (const NodeKind kind : {NodeKind::kFifo, NodeKind::kCharDevice, NodeKind::kFolder}) {
            SCOPED_TRACE(std::string(output.extension) + " onto a " + NameOf(kind));
            TempDir dir;
            const std::string path = dir.File(std::string("out") + output.extension);
            const std::vector<std::string> files = print::OutputPaths(path, output.format, 2, true);
            const std::string last = fs::path(files.back()).filename().string();
            const std::string node = MakeNode(dir, kind, last);
            if (node != dir.File(last))
                continue; // no device of our own: /dev/null has no name of a page
            const std::set<std::string> before = Names(dir.path());

            const Outcome written = print::WritePages(path, output.format, 2, true, APage);
            const Failure code =
                kind == NodeKind::kFolder ? Failure::kPrintCannotWrite : Failure::kFileNotRegular;
            ASSERT_EQ(written.failure(), code);
            const std::string message = written.fault().Text();
            EXPECT_NE(message.find(node), std::string::npos) << message;
            EXPECT_EQ(FileTypeOf(node), FileTypeOf(kind));
            EXPECT_EQ(Names(dir.path()), before);
        }
    }
}

// The first page is written in full before the second fails (too large for
// a PNG); the first file keeps its old content and no temporary is left.
TEST(WritePages, AFailedRunKeepsTheOldFiles) {
    TempDir dir;
    const std::string path = dir.File("out.png");
    const std::vector<std::string> files = print::OutputPaths(path, PrintFormat::kPng, 2, true);
    const std::vector<unsigned char> old = {'o', 'l', 'd'};
    WriteFileBytes(files[0], old);
    const Outcome written = print::WritePages(path, PrintFormat::kPng, 2, true, [](int index) {
        print::Page page = APage(index);
        if (index == 1)
            page.width = 40000;
        return page;
    });
    EXPECT_EQ(written.failure(), Failure::kPrintPageTooLarge);
    EXPECT_EQ(ReadFileBytes(files[0]), old);
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"out-1.png"});
}

// Every file of the run is complete when the second one's rename fails
// (something took its name meanwhile): the first takes its older self back,
// and nothing of ours is left.
TEST(WritePages, ARenameThatFailsPutsTheRenamedFilesBack) {
    for (const PrintFormat format : {PrintFormat::kSvg, PrintFormat::kPng}) {
        SCOPED_TRACE(static_cast<int>(format));
        TempDir dir;
        const std::string path = dir.File(format == PrintFormat::kSvg ? "out.svg" : "out.png");
        const std::vector<std::string> files = print::OutputPaths(path, format, 2, true);
        const std::vector<unsigned char> old = {'o', 'l', 'd'};
        WriteFileBytes(files[0], old);
        const Outcome written = print::WritePages(path, format, 2, true, [&](int index) {
            if (index == 1)
                fs::create_directory(files[1]); // after the files were opened, before the renames
            return APage(index);
        });
        EXPECT_EQ(written.failure(), Failure::kPrintCannotWrite);
        EXPECT_EQ(ReadFileBytes(files[0]), old);
        EXPECT_TRUE(fs::is_directory(files[1]));
        EXPECT_EQ(Names(dir.path()), (std::set<std::string>{fs::path(files[0]).filename(),
                                                            fs::path(files[1]).filename()}));
    }
}

// Restores an unlimited disk however the test ends.
struct FullDisk {
    explicit FullDisk(std::uint64_t bytes) { AtomicFile::LimitSpaceForTesting(bytes); }
    ~FullDisk() { AtomicFile::LimitSpaceForTesting(std::nullopt); }
};

std::string ReadText(const std::string& path) {
    const std::vector<unsigned char> bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// A disk that fills at the first byte or partway through the last file of
// the run: nothing is written, the files there before keep their content, no
// temporary is left, and the fault gives the system's reason. Two pages of
// SVG or PNG are two files, so there the first file is complete when the
// second fails.
TEST(WritePages, AFullDiskIsNamedAndLeavesNothing) {
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.extension);
        // The sizes the files of the run take on a disk with room.
        std::uint64_t total = 0;
        std::uint64_t last = 0;
        {
            TempDir measure;
            const std::string path = measure.File(std::string("out") + output.extension);
            ASSERT_TRUE(print::WritePages(path, output.format, 2, true, APage));
            for (const std::string& file : print::OutputPaths(path, output.format, 2, true)) {
                last = fs::file_size(file);
                total += last;
            }
        }
        for (const std::uint64_t space : {std::uint64_t{0}, total - last / 2}) {
            SCOPED_TRACE(space);
            TempDir dir;
            const std::string path = dir.File(std::string("out") + output.extension);
            const std::vector<std::string> files = print::OutputPaths(path, output.format, 2, true);
            const std::vector<unsigned char> old = {'o', 'l', 'd'};
            WriteFileBytes(files.front(), old);
            Outcome written;
            {
                const FullDisk full(space);
                written = print::WritePages(path, output.format, 2, true, APage);
            }
            ASSERT_EQ(written.failure(), Failure::kPrintCannotWrite);
            EXPECT_EQ(written.fault().particulars.at(0), space == 0 ? files.front() : files.back());
            EXPECT_EQ(written.fault().particulars.at(1), std::strerror(ENOSPC));
            EXPECT_EQ(ReadFileBytes(files.front()), old);
            EXPECT_EQ(Names(dir.path()), std::set<std::string>{fs::path(files.front()).filename()});
        }
    }
}

// Sheets of two shares, the first one's label with bytes that are not UTF-8
// in one of its fields.
struct LabelledSheet {
    print::SheetPlan plan;
    CBmpImage share;
    print::ShareLabel label;

    LabelledSheet() : share(MakePicture(12, 8, 1, [](int r, int c) { return (r + c) % 2 == 0; })) {
        print::PrintOptions options;
        options.dpi = 150;
        options.paper = *print::ParsePaper("100x150mm");
        plan = *print::PlanSheets(12, 8, options, "test");
        label = {1, 2, "(2,2)", "K7QF", "Holiday", "capa1.bmp"};
    }
    print::Page Page() const { return print::SharePage(plan, share, label); }
};

// Whether the label (and the note after it) is on the page written at path:
// as text in a PDF, as at least one glyph per character in an SVG; a PNG is
// compared with the same sheet drawn from text made valid first and with
// the sheet drawn without any text.
void ExpectLabelled(PrintFormat format, const std::string& path, const print::Page& page) {
    if (format == PrintFormat::kPdf) {
        if (!HavePoppler())
            return;
        const std::string text = PdfText(path);
        EXPECT_NE(text.find("Share 1 of 2"), std::string::npos) << text;
        EXPECT_NE(text.find("set K7QF"), std::string::npos) << text;
        EXPECT_NE(text.find("module"), std::string::npos) << text;
        EXPECT_NE(text.find(print::kHundredPercentNote), std::string::npos) << text;
        return;
    }
    TempDir other;
    print::Page valid = page;
    print::Page bare = page;
    bare.texts.clear();
    for (print::TextLine& line : valid.texts)
        line.text = ReplaceInvalidUtf8(line.text);
    const std::string validPath = other.File("valid" + fs::path(path).extension().string());
    const std::string barePath = other.File("bare" + fs::path(path).extension().string());
    ASSERT_TRUE(print::WritePages(validPath, format, 1, false, [&](int) { return valid; }));
    ASSERT_TRUE(print::WritePages(barePath, format, 1, false, [&](int) { return bare; }));
    if (format == PrintFormat::kSvg) {
        const auto uses = [](const std::string& svg) {
            std::size_t count = 0;
            for (std::size_t at = svg.find("href=\"#glyph"); at != std::string::npos;
                 at = svg.find("href=\"#glyph", at + 1))
                ++count;
            return count;
        };
        std::size_t characters = 0;
        for (const print::TextLine& line : valid.texts)
            for (const char c : line.text)
                characters += c != ' ' && (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_GE(uses(ReadText(path)), characters);
        EXPECT_EQ(uses(ReadText(path)), uses(ReadText(validPath)));
        return;
    }
    const Raster written = ReadPng(path);
    const Raster bareRaster = ReadPng(barePath);
    ASSERT_GT(written.width, 0);
    const auto ink = [](const Raster& r) { return r.BlackIn(0, 0, r.width, r.height); };
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(validPath));
    EXPECT_GT(ink(written), ink(bareRaster) + 500);
}

// Bytes that are not UTF-8 in any field of a label never cost the sheet its
// label (cairo draws nothing more once given them): they are drawn as U+FFFD.
TEST(WritePages, LabelsWithBytesThatAreNotUtf8AreDrawnInFull) {
    using Field = std::string print::ShareLabel::*;
    const std::pair<const char*, Field> fields[] = {{"title", &print::ShareLabel::title},
                                                    {"scheme", &print::ShareLabel::scheme},
                                                    {"file name", &print::ShareLabel::source}};
    for (const auto& [what, field] : fields) {
        for (const Output& output : kOutputs) {
            SCOPED_TRACE(std::string(what) + ", " + output.extension);
            LabelledSheet sheet;
            sheet.label.*field = "caf\xE9 \xC0\xAF" + sheet.label.*field;
            const print::Page page = sheet.Page();
            TempDir dir;
            const std::string path = dir.File(std::string("out") + output.extension);
            ASSERT_TRUE(
                print::WritePages(path, output.format, 1, false, [&](int) { return page; }));
            ExpectLabelled(output.format, path, page);
        }
    }
}

// A page cairo stops drawing partway (here a text of no size) is refused, not
// written without the rest.
TEST(WritePages, APageThatCannotBeDrawnInFullIsRefused) {
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.extension);
        TempDir dir;
        const std::string path = dir.File(std::string("out") + output.extension);
        print::Page page = APage(0);
        page.texts.push_back({10, 10, std::numeric_limits<double>::quiet_NaN(), "label"});
        const Outcome written =
            print::WritePages(path, output.format, 1, false, [&](int) { return page; });
        EXPECT_EQ(written.failure(), Failure::kPrintCannotDraw);
        EXPECT_TRUE(Names(dir.path()).empty());
    }
}

} // namespace
} // namespace lumisplit::test
