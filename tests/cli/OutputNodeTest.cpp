// lumisplit-cli's outputs as the user names them: a device, pipe or folder in
// their place is refused with a message and left as it was; a symbolic link
// is written through and stays a link.

#include "imaging/BmpImage.h"
#include "support/FileNodes.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;

class CliOutputNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        CBmpImage picture(8, 10);
        for (int c = 0; c < 10; c += 2)
            picture.SetPixelBW(3, c, 0);
        ASSERT_TRUE(picture.Write(dir.File("in.bmp")));
    }
    // `command` with {in} standing for the input picture and {out} for `output`.
    CommandResult Run(std::string command, const std::string& output) {
        const std::pair<std::string, std::string> tokens[] = {{"{in}", dir.File("in.bmp")},
                                                              {"{out}", output}};
        for (const auto& [token, value] : tokens)
            for (std::size_t at; (at = command.find(token)) != std::string::npos;)
                command.replace(at, token.size(), "'" + value + "'");
        return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                          std::string(LUMISPLIT_CLI) + " " + command);
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    TempDir dir;
};

TEST_F(CliOutputNodeTest, RefusesWhatIsNotARegularFileAndLeavesItAsItWas) {
    const struct {
        const char* command;
        NodeKind kind;
        const char* name; // of the node in the test folder
        const char* says; // after the node's path, on the first line of stderr
    } cases[] = {
        {"bw {in} -o {out}", NodeKind::kFifo, "out.bmp",
         " is not a regular file (a device, pipe or socket): nothing was written"},
        {"bw {in} -o {out}", NodeKind::kCharDevice, "null.png",
         " is not a regular file (a device, pipe or socket): nothing was written"},
        {"stack {in} -o {out}", NodeKind::kCharDevice, "null",
         " is not a regular file (a device, pipe or socket): nothing was written"},
        {"stack {in} -o {out}", NodeKind::kFifo, "out.png",
         " is not a regular file (a device, pipe or socket): nothing was written"},
        {"stack {in} -o {out}", NodeKind::kFolder, "out.bmp", ": Is a directory"},
        {"print {in} -o {out}", NodeKind::kFifo, "out.pdf",
         " is not a regular file (a device, pipe or socket): nothing was written"},
        {"print --calibration -o {out}", NodeKind::kFifo, "out.svg",
         " is not a regular file (a device, pipe or socket): nothing was written"},
        {"print --calibration -o {out}", NodeKind::kFolder, "out.png", ": Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " onto a " + NameOf(c.kind) + " " + c.name);
        const std::string node = MakeNode(dir, c.kind, c.name);
        if (node != dir.File(c.name) && fs::path(c.name).has_extension())
            continue; // no device of our own, and /dev/null has no extension to choose a format
        const std::set<std::string> before = Names();
        const CommandResult result = Run(c.command, node);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.substr(0, result.err.find('\n')).find(node + c.says),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(FileTypeOf(node), FileTypeOf(c.kind));
        EXPECT_EQ(Names(), before);
        if (node == dir.File(c.name))
            fs::remove(node);
    }
}

TEST_F(CliOutputNodeTest, WritesThroughASymbolicLinkThatStaysALink) {
    // A run printing shares numbers its pages; the calibration sheet is one unnumbered page.
    const struct {
        const char* command;
        const char* name;  // of the link and the file it leads to
        const char* magic; // the written file's first bytes
    } cases[] = {
        {"bw {in} -o {out}", "out.png", "\x89PNG"},
        {"stack {in} -o {out}", "out.bmp", "BM"},
        {"print --calibration -o {out}", "out.svg", "<?xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string link = dir.File(c.name);
        const std::string real = dir.File(std::string("real/") + c.name);
        fs::create_directory(dir.File("real"));
        WriteFileBytes(real, {'o', 'l', 'd'});
        fs::create_symlink(std::string("real/") + c.name, link);

        const CommandResult result = Run(c.command, link);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(FileTypeOf(link), S_IFLNK);
        EXPECT_EQ(fs::read_symlink(link), std::string("real/") + c.name);
        const std::vector<unsigned char> bytes = ReadFileBytes(real);
        const std::string written(bytes.begin(), bytes.end());
        EXPECT_TRUE(written.starts_with(c.magic)) << written.substr(0, 8);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("real")), {}), 1);
        fs::remove_all(dir.File("real"));
        fs::remove(link);
    }
}

} // namespace
} // namespace lumisplit::test
