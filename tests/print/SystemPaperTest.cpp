// The system's paper as libpaper finds it, from settings pointing at
// temporary files (never the machine's /etc/papersize): PAPERSIZE over
// PAPERCONF over the system's file, a file's first word, and A4 with a note
// for anything that names no paper we know or cannot be read.

#include "print/SystemPaper.h"

#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace lumisplit::test {
namespace {

using print::FindSystemPaper;
using print::PaperSettings;

// A file's content; kMissing: no file there.
constexpr const char* kMissing = nullptr;

struct Case {
    const char* what;
    std::optional<std::string> papersize;
    const char* paperconf; // the PAPERCONF file's content; kMissing: PAPERCONF not set
    const char* system;    // the system file's content
    const char* paper;
    Failure note;
    const char* source; // a part of the source said
};

TEST(SystemPaper, PapersizeThenPaperconfThenTheSystemFileElseA4) {
    const Case cases[] = {
        {"nothing set", std::nullopt, kMissing, kMissing, "A4", Failure::kNone,
         "as no paper is set"},
        {"the system file", std::nullopt, kMissing, "letter\n", "Letter", Failure::kNone,
         "from the system's default ("},
        {"comments and space before the name", std::nullopt, kMissing,
         "# the office\n\n   # printers\n\tLegal  a4\n", "Legal", Failure::kNone,
         "from the system's default"},
        {"a system file naming nothing", std::nullopt, kMissing, "# none yet\n", "A4",
         Failure::kNone, "names none"},
        {"PAPERCONF over the system file", std::nullopt, "a5", "letter", "A5", Failure::kNone,
         "from the file PAPERCONF names"},
        {"PAPERSIZE over both", std::string("LETTER"), "a5", "a3", "Letter", Failure::kNone,
         "from the PAPERSIZE environment variable"},
        {"an unknown PAPERSIZE", std::string("b7"), "a5", "a3", "A4",
         Failure::kPrintSystemPaperUnknown, "PAPERSIZE environment variable names no paper"},
        {"an unknown name in the file", std::nullopt, kMissing, "quarto\n", "A4",
         Failure::kPrintSystemPaperUnknown, "names no paper we know"},
        {"a name that is not text", std::nullopt, kMissing, "\xff\xfe\x01", "A4",
         Failure::kPrintSystemPaperUnknown, "names no paper we know"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        PaperSettings settings{c.papersize, std::nullopt, dir.File("papersize")};
        if (c.system != kMissing)
            std::ofstream(settings.systemFile, std::ios::binary) << c.system;
        if (c.paperconf != kMissing) {
            settings.paperconf = dir.File("paperconf");
            std::ofstream(*settings.paperconf, std::ios::binary) << c.paperconf;
        }
        const print::SystemPaper found = FindSystemPaper(settings);
        EXPECT_EQ(found.paper.name, c.paper);
        EXPECT_EQ(found.note ? found.note->code : Failure::kNone, c.note);
        EXPECT_NE(found.source.find(c.source), std::string::npos) << found.source;
    }
}

// A name past the bytes we read, a folder, a FIFO (never waited on): A4 with
// a note. A PAPERCONF that names no file gives A4 without falling back to the
// system's file, as libpaper does.
TEST(SystemPaper, FilesThatCannotGiveAPaper) {
    TempDir dir;
    const std::string system = dir.File("papersize");
    std::ofstream(system) << "letter";
    {
        const std::string far = dir.File("far");
        std::ofstream(far) << std::string(300, ' ') << "letter";
        const print::SystemPaper found = FindSystemPaper({std::nullopt, far, system});
        EXPECT_EQ(found.paper.name, "A4");
        ASSERT_TRUE(found.note);
        EXPECT_EQ(found.note->code, Failure::kPrintSystemPaperUnread);
    }
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir.path().string(), fifo}) {
        SCOPED_TRACE(path);
        const print::SystemPaper found = FindSystemPaper({std::nullopt, path, system});
        EXPECT_EQ(found.paper.name, "A4");
        ASSERT_TRUE(found.note);
        EXPECT_EQ(found.note->code, Failure::kPrintSystemPaperUnread);
        EXPECT_EQ(found.note->particulars.at(0), path);
    }
    const print::SystemPaper none = FindSystemPaper({std::nullopt, dir.File("none"), system});
    EXPECT_EQ(none.paper.name, "A4");
    EXPECT_FALSE(none.note);
}

TEST(SystemPaper, NamesOfLibpaperInAnyCase) {
    const struct {
        const char* name;
        const char* paper;
        double widthMm;
        double heightMm;
        bool inches;
    } cases[] = {
        {"a4", "A4", 210, 297, false},
        {"Letter", "Letter", 215.9, 279.4, true},
        {"A3", "A3", 297, 420, false},
        {"legal", "Legal", 215.9, 355.6, true},
        {"11x17", "Tabloid", 279.4, 431.8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<print::Paper> paper = print::PaperOfSystemName(c.name);
        ASSERT_TRUE(paper);
        EXPECT_EQ(paper->name, c.paper);
        EXPECT_NEAR(paper->widthMm, c.widthMm, 1e-9);
        EXPECT_NEAR(paper->heightMm, c.heightMm, 1e-9);
        EXPECT_EQ(paper->inches, c.inches);
    }
    for (const char* unknown : {"", "a4 ", "100x150mm", "b7"})
        EXPECT_FALSE(print::PaperOfSystemName(unknown)) << unknown;
}

} // namespace
} // namespace lumisplit::test
