// AtomicFile: the target holds the whole new content or its old content,
// never a part, never a leftover temporary beside it; only regular files are
// replaced, and links are written through.

#include "imaging/AtomicFile.h"

#include "support/FileNodes.h"
#include "support/TestSupport.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// The three bytes placed in the target before each attempt, so a failed or abandoned write can be
// checked by finding exactly these bytes afterwards.
const Bytes kOld = {'o', 'l', 'd'};

// Large enough that the kernel takes it in more than one piece on some systems.
Bytes NewContent() {
    // 3 << 20 is 3,145,728 bytes.
    Bytes bytes(3 << 20);
    // The pattern seldom repeats at a shifted offset, so a block written twice or in the wrong
    // place fails the comparison. For example, i = 0 gives 0, while i = 256 gives 1792 + 1 = 1793,
    // whose low byte is 0x01.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
    return bytes;
}

// Lists every entry of the folder except "." and "..", hidden dot-files included, without
// descending. A result of exactly {"out.bin"} therefore proves that no temporary was left beside
// the target.
std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Masking with 0777 drops the file-type and special bits, so the result compares directly with
// modes such as 0640. If stat fails, the failure is recorded and the zeroed mode yields 0.
mode_t PermissionsOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 0777;
}

// The umask can only be read by setting it, so this sets 022, puts the old value back and returns
// that value. With a mask of 022, a new file is expected to get 0666 & ~022 = 0644.
mode_t Umask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

TEST(AtomicFile, CommittedContentIsThereWholeWithASensibleMode) {
    struct Case {
        const char* name;
        std::optional<mode_t> existing; // the old file's mode; none: no old file
        bool byName;                    // written through TemporaryPath(), not Write()
        mode_t expected;
    };
    // A replaced file keeps its mode even when it is 0444. Replacing it must not need write
    // permission on the old file.
    const Case cases[] = {
        {"new file", std::nullopt, false, 0666 & ~Umask()},
        {"replaces a file and keeps its mode", 0640, false, 0640},
        {"replaces a read-only file", 0444, false, 0444},
        {"written by name", std::nullopt, true, 0666 & ~Umask()},
    };
    const Bytes content = NewContent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir.File("out.bin");
        // The old content is written before the mode is applied, so a 0444 mode cannot block
        // writing kOld.
        if (c.existing) {
            WriteFileBytes(target, kOld);
            fs::permissions(target, static_cast<fs::perms>(*c.existing));
        }
        AtomicFile file = AtomicFile::Open(target);
        ASSERT_TRUE(file) << file.Reason();
        if (c.byName) {
            // The stream is closed when this block ends, which is before Commit, so all 3 MiB are
            // flushed into the temporary by then.
            std::ofstream out(file.TemporaryPath(), std::ios::binary);
            out.write(reinterpret_cast<const char*>(content.data()),
                      static_cast<std::streamsize>(content.size()));
        } else {
            // In two pieces: the second appends.
            const std::span<const unsigned char> all(content);
            // The first call writes 1000 bytes and the second writes the remaining 3,144,728. The
            // result matches only if the second call appends after the first.
            ASSERT_TRUE(file.Write(all.first(1000)));
            ASSERT_TRUE(file.Write(all.subspan(1000)));
        }
        ASSERT_TRUE(file.Commit()) << file.Reason();
        EXPECT_EQ(ReadFileBytes(target), content);
        EXPECT_EQ(PermissionsOf(target), c.expected);
        // Only the target's name remains, so the temporary was renamed into place rather than
        // copied and left behind.
        EXPECT_EQ(Names(dir.path()), std::set<std::string>{"out.bin"});
    }
}

TEST(AtomicFile, AbandonedWriteLeavesTheOldFileAndNoTemporary) {
    const struct {
        const char* name;
        std::function<void(AtomicFile&)> stop;
    } cases[] = {
        {"destroyed after writing", [](AtomicFile&) {}},
        {"destroyed after Prepare", [](AtomicFile& file) { ASSERT_TRUE(file.Prepare()); }},
        {"Abandon()",
         [](AtomicFile& file) {
             // After Abandon the object converts to false, and Publish is refused instead of
             // putting the partial content in place.
             file.Abandon();
             EXPECT_FALSE(file);
             EXPECT_FALSE(file.Publish());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir.File("keep.bin");
        WriteFileBytes(target, kOld);
        {
            AtomicFile file = AtomicFile::Open(target);
            ASSERT_TRUE(file.Write(std::string_view("new content")));
            c.stop(file);
        }
        EXPECT_EQ(ReadFileBytes(target), kOld);
        EXPECT_EQ(Names(dir.path()), std::set<std::string>{"keep.bin"});
    }
}

// The file-size limit makes the disk refuse partway: at the first byte, or
// after a short write.
TEST(AtomicFile, FailedWriteLeavesTheOldFileAndNoTemporary) {
    // A limit of 0 refuses the very first byte. A limit of 100 accepts the first 64-byte chunk,
    // lets only 36 bytes of the second through, then fails with EFBIG.
    for (const rlim_t limit : {rlim_t{0}, rlim_t{100}}) {
        SCOPED_TRACE(limit);
        TempDir dir;
        const std::string target = dir.File("keep.bin");
        WriteFileBytes(target, kOld);
        // In a child process, since the limit would hold for the rest of the run.
        const auto writeUnderLimit = [&target, limit] {
            // By default, exceeding RLIMIT_FSIZE raises SIGXFSZ and ends the process. Ignoring it
            // makes the write fail with EFBIG instead.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit rl{};
            rl.rlim_cur = rl.rlim_max = limit;
            setrlimit(RLIMIT_FSIZE, &rl);
            bool asExpected = false;
            {
                AtomicFile file = AtomicFile::Open(target);
                const Bytes chunk(64, 'x');
                bool written = true;
                // Four chunks total 256 bytes, which is over either limit. The loop stops at the
                // first refused Write.
                for (int i = 0; i < 4 && written; ++i)
                    written = file.Write(chunk);
                // The first failure is kept: later steps fail without touching anything.
                asExpected = !written && file.Error() == EFBIG && !file.Commit() &&
                             file.Error() == EFBIG && !file;
            }
            // _exit reports the verdict through the exit code alone and skips the child's exit
            // handlers. EXPECT_EXIT runs the lambda in a child process, so the limit never reaches
            // the parent.
            _exit(asExpected ? 0 : 1);
        };
        EXPECT_EXIT(writeUnderLimit(), testing::ExitedWithCode(0), "");
        // These checks run in the parent after the child has exited. The child's cleanup must
        // therefore already have removed the temporary.
        EXPECT_EQ(ReadFileBytes(target), kOld);
        EXPECT_EQ(Names(dir.path()), std::set<std::string>{"keep.bin"});
    }
}

TEST(AtomicFile, RefusesWhatIsNotARegularFileAndLeavesItAsItWas) {
    for (const NodeKind kind : {NodeKind::kFifo, NodeKind::kCharDevice, NodeKind::kFolder}) {
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(std::string(NameOf(kind)) + (throughLink ? " through a link" : ""));
            TempDir dir;
            const std::string node = MakeNode(dir, kind, "node");
            // With throughLink, the path opened is a symbolic link to the node, so the type check
            // must look at what the link reaches.
            const std::string target = throughLink ? dir.File("link") : node;
            if (throughLink)
                fs::create_symlink(node, target);
            const std::set<std::string> before = Names(dir.path());

            const AtomicFile file = AtomicFile::Open(target);
            EXPECT_FALSE(file);
            // The refusal comes before any temporary exists, so no temporary path is recorded.
            EXPECT_TRUE(file.TemporaryPath().empty());
            // A folder yields the errno EISDIR, while a pipe or device is reported through
            // NotRegular.
            if (kind == NodeKind::kFolder)
                EXPECT_EQ(file.Error(), EISDIR);
            else
                EXPECT_TRUE(file.NotRegular());
            // Compares the node's type with the kind it was made as, proving that the refusal left
            // it untouched.
            EXPECT_EQ(FileTypeOf(node), FileTypeOf(kind));
            EXPECT_EQ(Names(dir.path()), before);
        }
    }
}

TEST(AtomicFile, ReportsWhyTheTemporaryCannotBeMade) {
    TempDir dir;
    WriteFileBytes(dir.File("file"), kOld);
    const struct {
        std::string target;
        int error;
    } cases[] = {
        {dir.File("no/such/folder/out.bin"), ENOENT},
        {dir.File("file/out.bin"), ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const AtomicFile file = AtomicFile::Open(c.target);
        EXPECT_FALSE(file);
        // These failures come from making the temporary in the target's folder, not from the
        // target's type, so NotRegular stays false.
        EXPECT_FALSE(file.NotRegular());
        EXPECT_EQ(file.Error(), c.error);
    }
    // Neither failed Open created anything in the folder.
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"file"});
}

// The new file replaces the one the link leads to; the link itself stays.
TEST(AtomicFile, WritesThroughSymbolicLinks) {
    const struct {
        const char* name;
        // Makes the link(s) in `dir`; answers the path written to and the file it must reach.
        std::function<std::pair<std::string, std::string>(const TempDir& dir)> make;
    } cases[] = {
        {"absolute link",
         [](const TempDir& dir) {
             fs::create_symlink(dir.File("data/file.bin"), dir.File("links/out.bin"));
             return std::pair{dir.File("links/out.bin"), dir.File("data/file.bin")};
         }},
        {"relative link read from its own folder",
         [](const TempDir& dir) {
             // The relative text is resolved against the link's own folder "links", not against
             // the working directory.
             fs::create_symlink("../data/file.bin", dir.File("links/out.bin"));
             return std::pair{dir.File("links/out.bin"), dir.File("data/file.bin")};
         }},
        {"link to a link",
         [](const TempDir& dir) {
             // Together with the next line this forms a chain: out.bin leads to middle.bin, which
             // leads to ../data/file.bin.
             fs::create_symlink("../data/file.bin", dir.File("links/middle.bin"));
             fs::create_symlink("middle.bin", dir.File("links/out.bin"));
             return std::pair{dir.File("links/out.bin"), dir.File("data/file.bin")};
         }},
        {"link to a file not yet there",
         [](const TempDir& dir) {
             // The link's destination is absent, so committing must create data/new.bin at the
             // place the link names.
             fs::create_symlink("../data/new.bin", dir.File("links/out.bin"));
             return std::pair{dir.File("links/out.bin"), dir.File("data/new.bin")};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directory(dir.File("links"));
        fs::create_directory(dir.File("data"));
        WriteFileBytes(dir.File("data/file.bin"), kOld);
        const auto [written, reached] = c.make(dir);
        const std::set<std::string> links = Names(dir.File("links"));
        // The link text is recorded before the write, so the test can show that the link itself
        // was neither replaced nor rewritten.
        const fs::path linkText = fs::read_symlink(written);

        AtomicFile file = AtomicFile::Open(written);
        ASSERT_TRUE(file.Write(std::string_view("new")));
        ASSERT_TRUE(file.Commit()) << file.Reason();
        EXPECT_EQ(FileTypeOf(written), S_IFLNK);
        EXPECT_EQ(fs::read_symlink(written), linkText);
        EXPECT_EQ(FileTypeOf(reached), S_IFREG);
        EXPECT_EQ(ReadFileBytes(reached), (Bytes{'n', 'e', 'w'}));
        EXPECT_EQ(Names(dir.File("links")), links);
        // The data folder holds 1 entry when file.bin is reached. It holds 2 when new.bin is
        // created beside file.bin. In both cases no temporary remains.
        EXPECT_EQ(Names(dir.File("data")).size(), 1u + (reached != dir.File("data/file.bin")));
    }
}

TEST(AtomicFile, LinksThatGoRoundAreRefused) {
    TempDir dir;
    fs::create_symlink("b", dir.File("a"));
    fs::create_symlink("a", dir.File("b"));
    // a leads to b and b leads back to a, so resolution never ends and Open must stop with ELOOP.
    const AtomicFile file = AtomicFile::Open(dir.File("a"));
    EXPECT_FALSE(file);
    EXPECT_EQ(file.Error(), ELOOP);
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"a", "b"}));
}

// While written, the temporary is hidden beside the target and says it is
// ours and whose; the first failure removes it at once, not at destruction,
// and names the disk's reason.
TEST(AtomicFile, TemporaryIsNamedOursAndGoesAtTheFirstFailure) {
    TempDir dir;
    const std::string target = dir.File("keep.bin");
    WriteFileBytes(target, kOld);
    AtomicFile file = AtomicFile::Open(target);
    ASSERT_TRUE(file);
    // The expected form is a dot, the target's name, the process number, a dash, digits, and the
    // fixed suffix. For process 4242 an example is ".keep.bin.4242-7.lumisplit-partial".
    const std::regex ours("\\.keep\\.bin\\." + std::to_string(::getpid()) +
                          "-[0-9]+\\.lumisplit-partial");
    std::set<std::string> names = Names(dir.path());
    // The temporary already exists right after Open, so the folder holds the target plus exactly
    // one more name.
    ASSERT_EQ(names.size(), 2u);
    names.erase("keep.bin");
    EXPECT_TRUE(std::regex_match(*names.begin(), ours)) << *names.begin();

    // The limit applies to every AtomicFile. Two 64-byte chunks total 128 bytes, which exceeds
    // 100, so the pair of writes cannot both succeed.
    AtomicFile::LimitSpaceForTesting(100);
    const Bytes chunk(64, 'x');
    const bool written = file.Write(chunk) && file.Write(chunk);
    // The limit is cleared right after the writes, so later checks and tests run without it.
    AtomicFile::LimitSpaceForTesting(std::nullopt);
    EXPECT_FALSE(written);
    EXPECT_EQ(file.Error(), ENOSPC);
    EXPECT_EQ(file.Reason(), "No space left on device");
    // The object is still alive here, so the temporary was removed at the failure itself, not by
    // the destructor.
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"keep.bin"});
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(ReadFileBytes(target), kOld);
}

// A process number that no process has now: a child's, once reaped.
pid_t GonePid() {
    // The child exits at once, and once waitpid has reaped it, its number belongs to no running
    // process.
    const pid_t child = ::fork();
    if (child == 0)
        _exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

void MakeOld(const std::string& path) {
    // Both access and modification times are set two days back. lutimes changes a link itself
    // rather than what it leads to, so link entries age too.
    const timeval twoDaysAgo[2] = {{::time(nullptr) - 2 * 24 * 3600, 0},
                                   {::time(nullptr) - 2 * 24 * 3600, 0}};
    ASSERT_EQ(::lutimes(path.c_str(), twoDaysAgo), 0) << path;
}

// The first file opened in a folder sweeps our temporaries that their
// process left (it is gone, or they are old), and nothing else, however
// alike its name.
TEST(AtomicFile, OpeningSweepsOnlyOurStaleTemporaries) {
    const std::string gone = std::to_string(GonePid());
    enum Kind { kFile, kFolder, kLink, kOtherUser };
    struct Entry {
        std::string name;
        Kind kind;
        bool old;
        bool removed;
    };
    // Only regular files named as temporaries, whose process is gone or whose age is two days, are
    // meant to go. Names with no leading dot, an extra suffix, a missing number or a stray
    // character are kept, and so are folders, links and another user's files. A fresh file from
    // live process 1 is also kept.
    const std::vector<Entry> entries = {
        {".out.pdf." + gone + "-0.lumisplit-partial", kFile, false, true},
        {".share 1.png." + gone + "-17.lumisplit-partial", kFile, false, true},
        {".out.svg.1-3.lumisplit-partial", kFile, true, true},   // pid 1 lives, but a day ago
        {".out.svg.1-4.lumisplit-partial", kFile, false, false}, // pid 1's, fresh
        {"out.pdf." + gone + "-0.lumisplit-partial", kFile, true, false},
        {".out.pdf." + gone + "-0.lumisplit-partial.bak", kFile, true, false},
        {".out.pdf.lumisplit-partial", kFile, true, false},
        {".out.pdf." + gone + ".lumisplit-partial", kFile, true, false},
        {".out.pdf.x" + gone + "-0.lumisplit-partial", kFile, true, false},
        {".folder." + gone + "-0.lumisplit-partial", kFolder, true, false},
        {".link." + gone + "-0.lumisplit-partial", kLink, true, false},
        {".theirs." + gone + "-0.lumisplit-partial", kOtherUser, true, false},
    };
    TempDir dir;
    // Starts with the target. Each entry meant to stay is added below, so the final folder is
    // compared with an exact list.
    std::set<std::string> left = {"out.pdf"};
    for (const Entry& e : entries) {
        const std::string path = dir.File(e.name);
        if (e.kind == kFolder)
            fs::create_directory(path);
        else if (e.kind == kLink)
            fs::create_symlink("out.pdf", path);
        else
            WriteFileBytes(path, kOld);
        // Giving a file to another user needs root. Without root or a successful lchown, the entry
        // is removed and skipped, so it is absent from both the folder and `left`.
        if (e.kind == kOtherUser &&
            (::geteuid() != 0 || ::lchown(path.c_str(), 65534, 65534) != 0)) {
            fs::remove(path); // only root can give a file away
            continue;
        }
        if (e.old)
            MakeOld(path);
        if (!e.removed)
            left.insert(e.name);
    }
    WriteFileBytes(dir.File("out.pdf"), kOld);
    {
        // Opening the target is what triggers the sweep of the folder.
        AtomicFile file = AtomicFile::Open(dir.File("out.pdf"));
        ASSERT_TRUE(file);
        ASSERT_TRUE(file.Write(std::string_view("new")) && file.Commit());
    }
    EXPECT_EQ(Names(dir.path()), left);
}

// Ended by a signal while writing, the program leaves no temporary and the
// target as it was, and still ends by that signal (a shell sees why); a
// signal the program was started to ignore stays ignored.
TEST(AtomicFile, ASignalRemovesTheTemporaryAndStillEndsTheProgram) {
    // Each signal is tried twice: once with default handling and once ignored from the start.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const bool ignored : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + (ignored ? ", ignored" : ""));
            TempDir dir;
            const std::string target = dir.File("keep.bin");
            WriteFileBytes(target, kOld);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The disposition is set before RemoveTemporariesOnSignals, so the installer sees
                // it as the program's starting state and keeps an ignored signal ignored.
                std::signal(signal, ignored ? SIG_IGN : SIG_DFL);
                RemoveTemporariesOnSignals();
                AtomicFile file = AtomicFile::Open(target);
                // A second file, not yet present, gives two live temporaries. Both must go when
                // the signal ends the program.
                AtomicFile other = AtomicFile::Open(dir.File("new.bin"));
                // Exit code 3 marks a setup failure, distinct from the outcomes checked below.
                if (!file || !other || !file.Write(std::string_view("new")))
                    _exit(3);
                ::raise(signal);
                _exit(0); // only when ignored; the destructors are skipped
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            if (ignored) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
                // The names are keep.bin plus the two temporaries. new.bin is absent because it
                // was never committed.
                EXPECT_EQ(Names(dir.path()).size(), 3u); // the exit left both temporaries
            } else {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
                // The child died of that same signal, and both temporaries were removed by the
                // handler, since no destructor ran.
                EXPECT_EQ(Names(dir.path()), std::set<std::string>{"keep.bin"});
            }
            EXPECT_EQ(ReadFileBytes(target), kOld);
        }
    }
}

} // namespace
} // namespace lumisplit::test
