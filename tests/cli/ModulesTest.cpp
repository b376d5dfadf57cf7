// What lumisplit-cli loads: Qt (the formats module) and cairo (the print
// module) only for the commands that need them, found beside the program; a
// module that is missing refuses the command by name with nothing written.
// Each command runs in a child process; the dynamic loader says which
// libraries it mapped (LD_DEBUG=files), which holds under the sanitizers too.

#include "support/BmpFixture.h"
#include "support/PictureFixtures.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;

// A small 1-bit secret, half black.
BmpFixture Secret() {
    BmpFixture f;
    f.width = 32;
    f.height = 16;
    f.rows.assign(16, std::vector<std::uint8_t>(4, 0));
    for (auto& row : f.rows)
        row[0] = row[1] = 0xff;
    return f;
}

// The pictures every case reads, made once: a BMP secret, its BMP and PNG
// shares, and a grey PNG.
class CliModulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        WriteFileBytes(dir->File("secret.bmp"), MakeBmp(Secret()));
        WritePicture(GreyPicture(8, 8, ScatteredLevels(8, 8, 1)), dir->File("grey.png"), "png");
        for (const char* format : {"bmp", "png"}) {
            const CommandResult split =
                RunCommand(std::string(LUMISPLIT_CLI) + " split '" + dir->File("secret.bmp") +
                           "' --scheme 2-2 --seed 1 --format " + format + " -o '" +
                           dir->File(std::string("set-") + format) + "'");
            ASSERT_EQ(split.exitCode, 0) << split.err;
        }
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    // `arguments` with every {NAME} replaced by the quoted path of NAME in
    // the test's folder.
    static std::string Paths(std::string arguments) {
        for (std::size_t at; (at = arguments.find('{')) != std::string::npos;) {
            const std::size_t end = arguments.find('}', at);
            arguments.replace(at, end - at + 1,
                              "'" + dir->File(arguments.substr(at + 1, end - at - 1)) + "'");
        }
        return arguments;
    }

    // Runs the program with `environment` before it; `loaded` gets every
    // library the loader mapped into it.
    static CommandResult Cli(const std::string& environment, const std::string& arguments,
                             std::string* loaded = nullptr) {
        const TempDir log;
        const std::string tracing =
            loaded ? "LD_DEBUG=files LD_DEBUG_OUTPUT='" + log.File("ld") + "' " : "";
        const CommandResult result =
            RunCommand(environment + " " + tracing + LUMISPLIT_CLI + " " + Paths(arguments));
        if (loaded)
            for (const fs::directory_entry& file : fs::directory_iterator(log.path())) {
                std::ifstream in(file.path());
                std::stringstream text;
                text << in.rdbuf();
                *loaded += text.str();
            }
        return result;
    }

    static inline TempDir* dir = nullptr;
};

struct Loads {
    const char* what;
    const char* arguments;
    bool qt, cairo;      // whether the command loads them
    const char* written; // a file it writes, or empty
};

TEST_F(CliModulesTest, EachCommandLoadsQtAndCairoOnlyWhenItNeedsThem) {
    const Loads cases[] = {
        {"--version", "--version", false, false, ""},
        {"a BMP split", "split {secret.bmp} --scheme 2-2 -o {out}", false, false, "out/capa2.bmp"},
        {"a stack of BMP shares", "stack {set-bmp/capa1.bmp} {set-bmp/capa2.bmp} -o {out.bmp}",
         false, false, "out.bmp"},
        {"info", "info {set-bmp/capa1.bmp}", false, false, ""},
        {"a PNG split", "split {secret.bmp} --scheme 2-2 --format png -o {out}", true, false,
         "out/capa2.png"},
        {"a stack of PNG shares", "stack {set-png/capa1.png} {set-png/capa2.png} -o {out.bmp}",
         true, false, "out.bmp"},
        {"a stack written as PNG",
         "stack {set-bmp/capa1.bmp} {set-bmp/capa2.bmp} --format png -o {out.png}", true, false,
         "out.png"},
        {"bw of a PNG", "bw {grey.png} -o {out.bmp}", true, false, "out.bmp"},
        {"a print of BMP shares", "print {set-bmp/capa1.bmp} {set-bmp/capa2.bmp} -o {out.pdf}",
         false, true, "out.pdf"},
        {"a split that prints", "split {secret.bmp} --scheme 2-2 -o {out} --print {out.svg}", false,
         true, "out-2.svg"},
    };
    for (const Loads& c : cases) {
        SCOPED_TRACE(c.what);
        std::string loaded;
        const CommandResult result = Cli("", c.arguments, &loaded);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        ASSERT_NE(loaded.find("file=libsodium"), std::string::npos) << "no loader trace";
        EXPECT_EQ(loaded.find("file=libQt6") != std::string::npos, c.qt);
        EXPECT_EQ(loaded.find("file=libcairo") != std::string::npos, c.cairo);
        if (*c.written) {
            EXPECT_TRUE(fs::exists(dir->File(c.written)));
        }
        std::error_code ec;
        for (const char* out : {"out", "out.bmp", "out.png", "out.pdf", "out-1.svg", "out-2.svg"})
            fs::remove_all(dir->File(out), ec);
    }
}

// Pango (and the fonts it reads) come only with drawn text.
TEST_F(CliModulesTest, OnlyDrawnTextLoadsPango) {
    const std::pair<const char*, bool> cases[] = {
        {"--version", false},
        {"split {secret.bmp} --scheme 2-2 -o {out}", false},
        {"text --qr HELLO -o {out.bmp}", false},
        {"text HELLO -o {out.bmp}", true},
        {"split --text HELLO --scheme 2-2 -o {out}", true},
    };
    for (const auto& [arguments, pango] : cases) {
        SCOPED_TRACE(arguments);
        std::string loaded;
        const CommandResult result = Cli("", arguments, &loaded);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        ASSERT_NE(loaded.find("file=libsodium"), std::string::npos) << "no loader trace";
        EXPECT_EQ(loaded.find("file=libpango") != std::string::npos, pango);
        EXPECT_FALSE(loaded.find("file=libQt6") != std::string::npos);
        std::error_code ec;
        for (const char* out : {"out", "out.bmp"})
            fs::remove_all(dir->File(out), ec);
    }
}

// FFTW comes with the align module alone: no other command maps it, and
// align maps it whatever it then finds.
TEST_F(CliModulesTest, FftwIsLoadedOnlyToAlign) {
    const struct {
        const char* arguments;
        bool fftw;
    } cases[] = {
        {"--version", false},
        {"split {secret.bmp} --scheme 2-2 -o {out}", false},
        {"stack {set-bmp/capa1.bmp} {set-bmp/capa2.bmp} --reveal xor -o {out.bmp}", false},
        {"align {set-bmp/capa1.bmp} {set-bmp/capa2.bmp}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string loaded;
        Cli("", c.arguments, &loaded);
        ASSERT_NE(loaded.find("file=libsodium"), std::string::npos) << "no loader trace";
        EXPECT_EQ(loaded.find("file=libfftw3f") != std::string::npos, c.fftw);
        std::error_code ec;
        for (const char* out : {"out", "out.bmp"})
            fs::remove_all(dir->File(out), ec);
    }
}

struct Missing {
    const char* what;
    const char* arguments;
    const char* module; // named in the refusal; empty: the command needs none
    const char* output; // what must not be written
};

TEST_F(CliModulesTest, AMissingModuleRefusesByNameWithNothingWritten) {
    const Missing cases[] = {
        {"bw of a PNG", "bw {grey.png} -o {out.bmp}", "lumisplit-formats.so", "out.bmp"},
        {"a PNG split", "split {secret.bmp} --scheme 2-2 --format png -o {out}",
         "lumisplit-formats.so", "out"},
        {"a stack of PNG shares", "stack {set-png/capa1.png} {set-png/capa2.png} -o {out.bmp}",
         "lumisplit-formats.so", "out.bmp"},
        {"a stack written as PNG",
         "stack {set-bmp/capa1.bmp} {set-bmp/capa2.bmp} --format png -o {out.png}",
         "lumisplit-formats.so", "out.png"},
        {"a print", "print {set-bmp/capa1.bmp} -o {out.pdf}", "lumisplit-print.so", "out.pdf"},
        {"a calibration sheet", "print --calibration -o {out.pdf}", "lumisplit-print.so",
         "out.pdf"},
        {"a split that prints", "split {secret.bmp} --scheme 2-2 -o {out} --print {out.pdf}",
         "lumisplit-print.so", "out"},
        {"text", "text HELLO -o {out.bmp}", "lumisplit-text.so", "out.bmp"},
        {"a split of text", "split --text HELLO --scheme 2-2 -o {out}", "lumisplit-text.so", "out"},
        {"a stack of BMP shares", "stack {set-bmp/capa1.bmp} {set-bmp/capa2.bmp} -o {out.bmp}", "",
         ""},
        {"an alignment", "align {set-bmp/capa1.bmp} {set-bmp/capa2.bmp} -o {out.bmp}",
         "lumisplit-align.so", "out.bmp"},
    };
    const TempDir nowhere;
    for (const Missing& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandResult result =
            Cli("LUMISPLIT_MODULE_DIR='" + nowhere.path().string() + "'", c.arguments);
        if (!*c.module) {
            EXPECT_EQ(result.exitCode, 0) << result.err;
            fs::remove(dir->File("out.bmp"));
            continue;
        }
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(std::string(c.module) + " cannot be loaded"), std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("No such file"), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(dir->File(c.output)));
        EXPECT_TRUE(fs::is_empty(nowhere.path()));
    }
}

} // namespace
} // namespace lumisplit::test
