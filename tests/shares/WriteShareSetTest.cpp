// Writing a share set: every file replaced, its description with them, or on
// failure none, and no temporary file left behind.

#include "ShareTestSupport.h"
#include "shares/SetReadLock.h"
#include "shares/ShareSetFolder.h"
#include "support/TestSupport.h"

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <stdexcept>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;

// What a caller knows of its set; WriteShareSet adds the shares' records.
SetDescription CallerDescription(int n, const std::string& setId) {
    SetDescription d;
    d.setId = setId;
    d.scheme = kSchemeNN;
    d.n = n;
    d.k = n;
    d.m = 4;
    d.contrast = {1, 4};
    d.secretWidth = 13;
    d.secretHeight = 5;
    d.date = "2026-12-13T06:30:00Z"; // fixed, so that two writes give the same bytes
    return d;
}

ShareSet MakeSet(int n) {
    const CBmpImage secret = RandomPicture(13, 5, 1, 50);
    Pair pair = n == 2 ? Pair22() : PairNN(n);
    SeededRandom random(1);
    auto shares = Split(kRandomBasisColumn, secret, pair, random);
    EXPECT_TRUE(shares);
    return std::move(*shares);
}

std::vector<Failure> Codes(const std::vector<Fault>& faults) {
    std::vector<Failure> codes;
    for (const Fault& fault : faults)
        codes.push_back(fault.code);
    return codes;
}

// Every file in the folder with its bytes.
std::map<std::string, std::vector<unsigned char>> Contents(const fs::path& folder) {
    std::map<std::string, std::vector<unsigned char>> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = entry.is_regular_file()
                                                      ? ReadFileBytes(entry.path().string())
                                                      : std::vector<unsigned char>{'d', 'i', 'r'};
    return files;
}

void ExpectReadsBackAs(const std::string& path, const CBmpImage& share) {
    CBmpImage back;
    ASSERT_TRUE(back.Read(path));
    ASSERT_EQ(back.Width(), share.Width());
    ASSERT_EQ(back.Height(), share.Height());
    for (int y = 0; y < share.Height(); ++y)
        for (int x = 0; x < share.Width(); ++x)
            ASSERT_EQ(back.GetPixelBW(y, x), share.GetPixelBW(y, x)) << path;
}

TEST(WriteShareSetTest, WritesEveryShareReplacingOlderFiles) {
    TempDir dir;
    WriteFileBytes(dir.File("capa1.bmp"), {'o', 'l', 'd'});
    ShareSet shares = MakeSet(3);
    const ShareSetWrite written = WriteShareSet(shares, ShareNames(shares), dir.path().string());
    ASSERT_TRUE(written);
    EXPECT_TRUE(written.notes.empty());
    const auto files = Contents(dir.path());
    EXPECT_EQ(files.size(), 3u); // no temporary or backup left
    for (std::size_t i = 0; i < shares.size(); ++i)
        ExpectReadsBackAs(dir.File(ShareName(static_cast<int>(i))), shares[i]);
}

TEST(WriteShareSetTest, WritesTheSetsDescriptionWithItsShares) {
    TempDir dir;
    ShareSet shares = MakeSet(3);
    SetDescription asked = CallerDescription(3, "D813-550E");
    asked.date.clear(); // the time of writing goes in
    const ShareSetWrite done =
        WriteShareSet(shares, ShareNames(shares), dir.path().string(), {}, {}, asked);
    ASSERT_TRUE(done);
    EXPECT_TRUE(done.notes.empty());
    EXPECT_EQ(Contents(dir.path()).size(), 4u);

    const Result<std::optional<SetDescription>> found = ReadSetDescription(dir.path().string());
    ASSERT_TRUE(found && *found);
    const SetDescription& written = **found;
    ASSERT_EQ(written.shares.size(), shares.size());
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const ShareRecord& record = written.shares[i];
        CBmpImage back;
        ASSERT_TRUE(back.Read(dir.File(record.file)));
        EXPECT_EQ(record.file, ShareName(static_cast<int>(i)));
        EXPECT_EQ(record.width, static_cast<std::uint64_t>(back.Width()));
        EXPECT_EQ(record.height, static_cast<std::uint64_t>(back.Height()));
        EXPECT_EQ(record.pixelHash, PixelHash(back));
    }
    EXPECT_FALSE(written.date.empty());
    SetDescription expected = asked;
    expected.shares = written.shares;
    expected.date = written.date;
    EXPECT_EQ(written, expected);
}

TEST(WriteShareSetTest, ADescriptionOfAnotherNumberOfSharesIsTheCallersMistake) {
    TempDir dir;
    ShareSet shares = MakeSet(3);
    EXPECT_THROW(WriteShareSet(shares, ShareNames(shares), dir.path().string(), {}, {},
                               CallerDescription(2, "X")),
                 std::invalid_argument);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(WriteShareSetTest, NamesOfAnotherNumberOfSharesAreTheCallersMistake) {
    TempDir dir;
    ShareSet shares = MakeSet(3);
    EXPECT_THROW(WriteShareSet(shares, {"capa1.bmp", "capa2.bmp"}, dir.path().string()),
                 std::invalid_argument);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(WriteShareSetTest, ASetWrittenWithoutADescriptionTakesTheOlderOneAway) {
    TempDir dir;
    ShareSet older = MakeSet(3);
    ASSERT_TRUE(WriteShareSet(older, ShareNames(older), dir.path().string(), {}, {},
                              CallerDescription(3, "OLD")));
    ShareSet newer = MakeSet(3);
    ASSERT_TRUE(WriteShareSet(newer, ShareNames(newer), dir.path().string()));
    EXPECT_FALSE(fs::exists(dir.path() / kSetDescriptionName));
    EXPECT_EQ(Contents(dir.path()).size(), 3u);
}

TEST(WriteShareSetTest, EmptyFolderMeansTheCurrentOne) {
    TempDir dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    ShareSet shares = MakeSet(2);
    const bool written = static_cast<bool>(WriteShareSet(shares, ShareNames(shares)));
    fs::current_path(before);
    ASSERT_TRUE(written);
    EXPECT_EQ(Contents(dir.path()).size(), 2u);
    ExpectReadsBackAs(dir.File("capa2.bmp"), shares[1]);
}

struct FailureCase {
    const char* what;
    // Spoils the set or the folder; answers the faults the write must answer.
    std::function<std::vector<Failure>(ShareSet&, const TempDir&)> spoil;
};

class WriteShareSetFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WriteShareSetFailureTest, LeavesTheOlderSetUntouched) {
    TempDir dir;
    // An older description too: a failed write must not take it away.
    for (const char* name : {"capa1.bmp", "capa2.bmp", "capa3.bmp", kSetDescriptionName})
        WriteFileBytes(dir.File(name), {'o', 'l', 'd', static_cast<unsigned char>(name[4])});
    ShareSet shares = MakeSet(3);
    const std::vector<Failure> expected = GetParam().spoil(shares, dir);
    const auto before = Contents(dir.path());
    const ShareSetWrite written = WriteShareSet(shares, ShareNames(shares), dir.path().string());
    EXPECT_FALSE(written);
    EXPECT_EQ(Contents(dir.path()), before);
    EXPECT_EQ(Codes(written.faults), expected);
}

INSTANTIATE_TEST_SUITE_P(Failures, WriteShareSetFailureTest,
                         ::testing::Values(
                             // The last share cannot be written: the first two were already.
                             FailureCase{"last share without pixels",
                                         [](ShareSet& shares, const TempDir&) {
                                             CBmpImage broken;
                                             broken.biWidth = 4;
                                             broken.biHeight = 4;
                                             broken.biBitCount = 1;
                                             shares[2] = std::move(broken);
                                             // The share's own reason, then the set's.
                                             return std::vector<Failure>{
                                                 Failure::kBmpWriteNoPixels,
                                                 Failure::kShareSetNotWritten};
                                         }},
                             FailureCase{"a folder in the place of a share",
                                         [](ShareSet&, const TempDir& dir) {
                                             fs::remove(dir.path() / "capa2.bmp");
                                             fs::create_directory(dir.path() / "capa2.bmp");
                                             return std::vector<Failure>{
                                                 Failure::kShareSetNotAFile};
                                         }}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(WriteShareSetTest, MissingFolderWritesNothing) {
    TempDir dir;
    ShareSet shares = MakeSet(2);
    const ShareSetWrite written = WriteShareSet(shares, ShareNames(shares), dir.File("absent"));
    EXPECT_FALSE(fs::exists(dir.path() / "absent"));
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_EQ(Codes(written.faults), std::vector<Failure>{Failure::kShareSetNoFolder});
}

using Files = std::map<std::string, std::vector<unsigned char>>;

// The set a folder holds: "old", "new", or "mixed" when its members (shares
// and description) are of both or some are missing or left over, and whether
// anything else lies beside them.
struct FolderState {
    std::string set;
    bool clean = true;
};

FolderState StateOf(const fs::path& folder, const Files& oldSet, const Files& newSet) {
    FolderState state;
    Files members;
    for (const auto& [name, bytes] : Contents(folder)) {
        if (oldSet.contains(name) || newSet.contains(name))
            members[name] = bytes;
        else
            state.clean = false;
    }
    state.set = members == newSet ? "new" : members == oldSet ? "old" : "mixed";
    return state;
}

// The bytes of a set as WriteShareSet leaves them, written in a folder of its own.
Files Written(ShareSet& shares, const std::optional<SetDescription>& description = std::nullopt) {
    TempDir scratch;
    EXPECT_TRUE(
        WriteShareSet(shares, ShareNames(shares), scratch.path().string(), {}, {}, description));
    return Contents(scratch.path());
}

int g_stepsLeft = 0;
int g_stepsTaken = 0;
void CountStep(const char*) {
    ++g_stepsTaken;
}
// Slow enough that two writers overlap.
void SlowStep(const char*) {
    ::usleep(2000);
}
void KillAtStep(const char*) {
    if (g_stepsLeft-- == 0)
        ::_exit(9); // as a kill would: no unwinding, no clean-up
}

// Writes `shares` into folder in a child process that dies just before step
// `stop` of the write (or finishes when there are fewer steps).
void WriteInChildKilledAt(ShareSet& shares, const fs::path& folder, int stop,
                          const std::optional<SetDescription>& description = std::nullopt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        g_stepsLeft = stop;
        SetShareSetStepHook(KillAtStep);
        ::_exit(WriteShareSet(shares, ShareNames(shares), folder.string(), {}, {}, description)
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
}

// Which of the two sets comes with a description.
struct KillCase {
    const char* what;
    bool oldDescribed;
    bool newDescribed;
};

class ShareSetCrashTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(ShareSetCrashTest, AKillAtAnyStepLeavesTheOldSetOrTheNewOneOnceRecovered) {
    ShareSet older = MakeSet(3);
    ShareSet newer = MakeSet(3);
    for (CBmpImage& share : newer)
        share.SetPixelBW(0, 0, share.GetPixelBW(0, 0) == 'w'); // differs from the older set
    const auto described = [](bool with, const char* setId) {
        return with ? std::optional(CallerDescription(3, setId)) : std::nullopt;
    };
    const std::optional<SetDescription> oldDescription = described(GetParam().oldDescribed, "OLD");
    const std::optional<SetDescription> newDescription = described(GetParam().newDescribed, "NEW");
    const auto oldBytes = Written(older, oldDescription);
    const auto newBytes = Written(newer, newDescription);
    ASSERT_NE(oldBytes, newBytes);

    TempDir probe;
    g_stepsTaken = 0;
    SetShareSetStepHook(CountStep);
    ASSERT_TRUE(
        WriteShareSet(newer, ShareNames(newer), probe.path().string(), {}, {}, newDescription));
    SetShareSetStepHook(nullptr);
    const int steps = g_stepsTaken;
    ASSERT_GT(steps, 6);

    std::set<std::string> outcomes;
    for (int stop = 0; stop <= steps; ++stop) {
        SCOPED_TRACE("killed before step " + std::to_string(stop));
        TempDir dir;
        ASSERT_TRUE(
            WriteShareSet(older, ShareNames(older), dir.path().string(), {}, {}, oldDescription));
        WriteInChildKilledAt(newer, dir.path(), stop, newDescription);
        // Whatever the moment, no file of both sets is ever missing.
        for (const auto& [name, bytes] : newBytes) {
            if (oldBytes.contains(name)) {
                EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
            }
        }

        const ShareSetWrite recovered = RecoverShareSet(dir.path().string());
        ASSERT_TRUE(recovered);
        const FolderState state = StateOf(dir.path(), oldBytes, newBytes);
        EXPECT_NE(state.set, "mixed");
        EXPECT_TRUE(state.clean);
        outcomes.insert(state.set);
        // And says what it did: a committed set completed, anything before undone.
        if (state.set == "new") {
            EXPECT_EQ(Codes(recovered.notes), std::vector<Failure>{Failure::kShareSetCompleted});
        } else if (!recovered.notes.empty()) {
            EXPECT_EQ(Codes(recovered.notes), std::vector<Failure>{Failure::kShareSetUndone});
        }
    }
    // Early kills keep the older set, late ones complete the new one.
    EXPECT_EQ(outcomes, (std::set<std::string>{"new", "old"}));
}

INSTANTIATE_TEST_SUITE_P(Descriptions, ShareSetCrashTest,
                         ::testing::Values(KillCase{"neither set described", false, false},
                                           KillCase{"both sets described", true, true},
                                           KillCase{"only the new set described", false, true},
                                           KillCase{"only the old set described", true, false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ShareSetRecoveryTest, TheNextWriteRecoversFirstAndSaysSo) {
    ShareSet older = MakeSet(2);
    ShareSet newer = MakeSet(2);
    TempDir dir;
    ASSERT_TRUE(WriteShareSet(older, ShareNames(older), dir.path().string()));
    WriteInChildKilledAt(newer, dir.path(), 1); // the first share written, nothing committed
    const ShareSetWrite written = WriteShareSet(newer, ShareNames(newer), dir.path().string());
    ASSERT_TRUE(written);
    EXPECT_EQ(Codes(written.notes), std::vector<Failure>{Failure::kShareSetUndone});
    EXPECT_EQ(Contents(dir.path()).size(), 2u);
}

TEST(ShareSetLockTest, ConcurrentWritersNeverMixTheirSets) {
    ShareSet first = MakeSet(3);
    ShareSet second = MakeSet(3);
    for (CBmpImage& share : second)
        share.SetPixelBW(0, 0, share.GetPixelBW(0, 0) == 'w');
    const auto firstBytes = Written(first);
    const auto secondBytes = Written(second);
    TempDir dir;
    std::vector<pid_t> children;
    for (ShareSet* set : {&first, &second}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SetShareSetStepHook(SlowStep);
            ::_exit(WriteShareSet(*set, ShareNames(*set), dir.path().string()) ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const FolderState state = StateOf(dir.path(), firstBytes, secondBytes);
    EXPECT_NE(state.set, "mixed"); // "old" here is the first set, "new" the second
    EXPECT_TRUE(state.clean);
}

TEST(ShareSetLockTest, AFolderHeldByAnotherWriterIsRefusedAfterTheWaitOrAtAStop) {
    TempDir dir;
    const int held = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // flock belongs to the open file, so a child with its own descriptor is a second writer.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ShareSet shares = MakeSet(2);
        const bool refused =
            Codes(WriteShareSet(shares, ShareNames(shares), dir.path().string()).faults) ==
            std::vector<Failure>{Failure::kShareSetBusy};
        // A writer told to stop gives up waiting, without a word: the user cancelled.
        const std::atomic<bool> stop{true};
        const ShareSetWrite given =
            WriteShareSet(shares, ShareNames(shares), dir.path().string(), {}, Progress({}, stop));
        const bool stopped = given.stopped && given.faults.empty();
        ::_exit(refused && stopped ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(held);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// A reader of a set waits for its writer and, past the wait, refuses; other
// readers do not stop it. flock belongs to the open file, so a descriptor of
// this process's own stands for another run.
TEST(ShareSetLockTest, AReaderWaitsForTheWriterButNotForOtherReaders) {
    TempDir dir;
    const std::vector<std::string> files{dir.File("capa1.bmp"), dir.File("capa2.bmp")};
    const int held = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_SH), 0);
    EXPECT_TRUE(SetReadLock::Take(files));
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const Result<SetReadLock> refused = SetReadLock::Take(files);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.fault(), MakeFault(Failure::kShareSetReadBusy, {dir.path().string()}));
    ::close(held);
}

} // namespace
} // namespace lumisplit::test
