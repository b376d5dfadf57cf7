// WritePages in every format: all the files of a run or none, and a path that
// names something other than a regular file stops the run before anything is
// written.

#include "print/Render.h"

#include "support/FileNodes.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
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

} // namespace
} // namespace lumisplit::test
