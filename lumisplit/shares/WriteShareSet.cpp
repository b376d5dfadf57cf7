// Writing a share set as a transaction: a set mixing old and new shares would
// stack to noise, so after any crash the folder holds the whole old set or the
// whole new one.
//
// The set's description (SetDescription.h) is one more member: it must never
// describe shares other than those beside it.
//
// The protocol, under an exclusive lock on the folder:
//   1. every new share is written (and synced) as ".capaN.bmp.new", and the
//      description, if any, as ".lumisplit-set.json.new";
//   2. the journal ".lumisplit-journal" naming the members is written, synced
//      and renamed into place: from this moment the new set is committed;
//   3. each old member is kept as ".capaN.bmp.old" (a hard link) and the new
//      one renamed over it, so capaN.bmp never goes missing; then the members
//      the journal lists for removal (an older description when the new set
//      has none) are unlinked;
//   4. the folder is synced, the ".old" links and then the journal removed.
// A run that finds a journal completes steps 3 and 4; one that finds ".new"
// files without a journal removes them (the old set was never touched).

#include "imaging/AtomicFile.h"
#include "shares/ShareSetFiles.h"
#include "shares/ShareSetFolder.h"
#include "shares/Shares.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace lumisplit {

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournalName = ".lumisplit-journal";
constexpr const char* kJournalHeader = "lumisplit share set 1";
constexpr const char* kJournalEnd = "end";
// Starts the journal's list of members to remove; no bare name can read so.
constexpr const char* kJournalRemove = "/remove";

// The members of a committed set: those renamed into place, those removed.
struct Journal {
    std::vector<std::string> replaced;
    std::vector<std::string> removed;
};

std::string NewName(const std::string& share) {
    return "." + share + ".new";
}

std::string OldName(const std::string& share) {
    return "." + share + ".old";
}

// A file that only an unfinished share-set write leaves: a member's ".new" or
// ".old" file, the temporary file of a share cut short, or a journal.
bool IsTrace(const std::string& name) {
    // A writer's temporary is a trace when what it was for is one (a
    // member's ".new" file, the journal).
    if (const std::optional<std::string> target = TemporaryTarget(name))
        return IsTrace(*target) || *target == kJournalName;
    // Shares are BMP or PNG files.
    const bool member =
        name.starts_with(".capa") || name.starts_with(std::string(".") + kSetDescriptionName + ".");
    const bool trace = member && (name.ends_with(".new") || name.ends_with(".old") ||
                                  name.find(".new.") != std::string::npos);
    return trace || name == kJournalName || name.starts_with(std::string(kJournalName) + ".");
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// What may stand where a member goes: a file, or a link that is replaced, not followed.
bool IsFileOrLink(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    return fs::is_regular_file(status) || fs::is_symlink(status);
}

// The shares' hashes, each worked out on a thread of its own while the
// shares are written: hashing a large set is as long as writing it.
std::vector<std::future<std::string>> HashesOf(const ShareSet& shares) {
    std::vector<std::future<std::string>> hashes;
    for (const CBmpImage& share : shares)
        hashes.push_back(std::async(std::launch::async, [&share] { return PixelHash(share); }));
    return hashes;
}

// The caller's description with the records of the shares as they were written.
SetDescription Described(const SetDescription& description, std::vector<ShareRecord> records,
                         const std::vector<std::string>& names) {
    SetDescription described = description;
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].file = names[i];
    described.shares = std::move(records);
    if (described.date.empty())
        described.date = UtcNow();
    return described;
}

// The members of a complete journal; none when it is cut short or not ours.
Journal ReadJournal(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line) || line != kJournalHeader)
        return {};
    Journal journal;
    std::vector<std::string>* names = &journal.replaced;
    while (std::getline(in, line)) {
        if (line == kJournalEnd)
            return journal;
        if (line == kJournalRemove) {
            names = &journal.removed;
            continue;
        }
        // Only bare names: a journal must never make us rename outside the folder.
        if (line.empty() || line.find('/') != std::string::npos || line[0] == '.')
            return {};
        names->push_back(line);
    }
    return {};
}

// The share whose step failed, and the system's reason.
struct StepFailure {
    std::string share;
    std::string reason;
};

// Steps 3 and 4 for the members of a committed set. False, with the member
// and errno's reason in `failure`, when a link, rename or removal fails.
bool Complete(const ShareSetFolder& folder, const Journal& journal, StepFailure& failure) {
    for (const std::string& name : journal.replaced) {
        const fs::path fresh = folder.Path(NewName(name));
        if (!Exists(fresh))
            continue; // already in place
        const fs::path final = folder.Path(name);
        const fs::path old = folder.Path(OldName(name));
        if (Exists(final) && !Exists(old)) {
            ShareSetStep("link");
            if (::link(final.c_str(), old.c_str()) != 0) {
                failure = {name, std::strerror(errno)};
                return false;
            }
        }
        ShareSetStep("rename");
        if (::rename(fresh.c_str(), final.c_str()) != 0) {
            failure = {name, std::strerror(errno)};
            return false;
        }
    }
    // Last, so that a failed rename before it leaves these in place for RollBack.
    for (const std::string& name : journal.removed) {
        ShareSetStep("unlink");
        if (::unlink(folder.Path(name).c_str()) != 0 && errno != ENOENT) {
            failure = {name, std::strerror(errno)};
            return false;
        }
    }
    folder.Sync();
    for (const std::string& name : journal.replaced) {
        ShareSetStep("unlink");
        ::unlink(folder.Path(OldName(name)).c_str());
    }
    folder.Sync();
    ShareSetStep("unlink");
    ::unlink(folder.Path(kJournalName).c_str());
    folder.Sync();
    return true;
}

// Removes what an uncommitted write left: our ".new" and ".old" files and a
// journal cut short. Answers whether there was anything.
bool Undo(const ShareSetFolder& folder) {
    bool any = false;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder.Path(""), ec)) {
        if (IsTrace(entry.path().filename().string())) {
            ShareSetStep("unlink");
            any |= ::unlink(entry.path().c_str()) == 0;
        }
    }
    if (any)
        folder.Sync();
    return any;
}

// Brings an interrupted set to an end and notes what it did in `end`; a
// committed set that cannot be completed leaves a fault there instead.
void Recover(const ShareSetFolder& folder, ShareSetWrite& end) {
    const fs::path journal = folder.Path(kJournalName);
    if (Exists(journal)) {
        const Journal members = ReadJournal(journal);
        if (!members.replaced.empty()) {
            StepFailure failure;
            if (!Complete(folder, members, failure))
                end.faults.push_back(
                    MakeFault(Failure::kShareSetCannotComplete,
                              {folder.Name(), failure.share + ": " + failure.reason}));
            else
                end.notes.push_back(MakeFault(Failure::kShareSetCompleted, {folder.Name()}));
            return;
        }
    }
    if (Undo(folder))
        end.notes.push_back(MakeFault(Failure::kShareSetUndone, {folder.Name()}));
}

// Locks the folder for a write or a recovery; false, with the fault or the
// stop in `end`, when it is not locked.
bool Locked(ShareSetFolder& folder, const Progress& progress, ShareSetWrite& end) {
    Result<bool> locked = folder.Lock(progress);
    if (!locked)
        end.faults.push_back(std::move(locked).fault());
    else
        end.stopped = !*locked;
    return locked && *locked;
}

// Puts every old share back after a failed step 3 and removes the new files.
void RollBack(const ShareSetFolder& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const fs::path old = folder.Path(OldName(name));
        if (Exists(old))
            ::rename(old.c_str(), folder.Path(name).c_str());
        ::unlink(folder.Path(NewName(name)).c_str());
    }
    ::unlink(folder.Path(kJournalName).c_str());
    folder.Sync();
}

// A small file with `text`, synced; false with errno set when it cannot be.
bool WriteSynced(const fs::path& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::fsync(fd) == 0;
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written)
        errno = error;
    return written && closed;
}

// Step 2: the journal, complete and synced before it takes its name. False,
// with the system's reason in `why`, when it cannot be.
bool Commit(const ShareSetFolder& folder, const Journal& journal, std::string& why) {
    std::string text = std::string(kJournalHeader) + "\n";
    for (const std::string& name : journal.replaced)
        text += name + "\n";
    if (!journal.removed.empty())
        text += std::string(kJournalRemove) + "\n";
    for (const std::string& name : journal.removed)
        text += name + "\n";
    text += std::string(kJournalEnd) + "\n";
    ShareSetStep("journal");
    // Its temporary's name says it is the journal's, so Undo() knows it after a crash.
    AtomicFile file = AtomicFile::Open(folder.Path(kJournalName));
    const bool written = file && file.Write(text) && file.Prepare();
    ShareSetStep("rename");
    if (!written || !file.Publish()) { // the rename syncs the folder
        why = file.Reason();
        return false;
    }
    return true;
}

} // namespace

ShareSetWrite RecoverShareSet(const std::string& directory) {
    // Most folders never saw an interrupted write: no lock, no message for them.
    const fs::path path = directory.empty() ? fs::path(".") : fs::path(directory);
    std::error_code ec;
    bool traces = false;
    for (const auto& entry : fs::directory_iterator(path, ec))
        traces |= IsTrace(entry.path().filename().string());
    ShareSetWrite end;
    if (!traces)
        return end;
    ShareSetFolder folder(directory);
    if (Locked(folder, {}, end))
        Recover(folder, end);
    return end;
}

ShareSetWrite WriteShareSet(const ShareSet& shares, const std::vector<std::string>& names,
                            const std::string& directory, const ShareWriter& writer,
                            const Progress& progress,
                            const std::optional<SetDescription>& description) {
    if (names.size() != shares.size())
        throw std::invalid_argument("WriteShareSet: names of another number of shares");
    const ShareFilesWriter write = [&](const std::vector<std::string>& paths,
                                       const Progress& told) {
        WrittenShares written;
        std::vector<std::future<std::string>> hashes;
        if (description)
            hashes = HashesOf(shares);
        for (std::size_t i = 0; i < shares.size(); ++i) {
            ShareSetStep("write");
            Outcome one = writer ? writer(shares[i], paths[i]) : shares[i].Write(paths[i]);
            if (!one) {
                written.faults.push_back(std::move(one).fault());
                written.failedShare = i;
                return written;
            }
            if (told && !told(static_cast<std::uint64_t>(i) + 1, shares.size())) {
                written.stopped = true;
                return written;
            }
        }
        for (std::size_t i = 0; i < shares.size(); ++i)
            written.records.push_back({.file = {},
                                       .width = static_cast<std::uint64_t>(shares[i].Width()),
                                       .height = static_cast<std::uint64_t>(shares[i].Height()),
                                       .pixelHash = description ? hashes[i].get() : ""});
        return written;
    };
    return WriteShareSetFiles(write, names, directory, progress, description);
}

ShareSetWrite WriteShareSetFiles(const ShareFilesWriter& write,
                                 const std::vector<std::string>& names,
                                 const std::string& directory, const Progress& progress,
                                 const std::optional<SetDescription>& description) {
    // Written, it would be refused by every reader: the caller's mistake, not the user's.
    if (description && description->n != static_cast<int>(names.size()))
        throw std::invalid_argument("WriteShareSet: a description of another number of shares");
    ShareSetWrite end;
    ShareSetFolder folder(directory);
    if (!Locked(folder, progress, end))
        return end;
    Recover(folder, end);
    if (!end.faults.empty())
        return end;
    // The set's refusal, after the notes and any share's own fault already in `end`.
    const auto refuse = [&end](Fault fault) {
        end.faults.push_back(std::move(fault));
        return end;
    };

    Journal journal;
    journal.replaced = names;
    if (description)
        journal.replaced.push_back(kSetDescriptionName);
    else if (IsFileOrLink(folder.Path(kSetDescriptionName)))
        journal.removed.push_back(kSetDescriptionName); // it would describe other shares
    for (const std::string& name : journal.replaced) {
        if (!IsFileOrLink(folder.Path(name)) && Exists(folder.Path(name)))
            return refuse(
                MakeFault(Failure::kShareSetNotAFile, {folder.Name(), folder.Path(name).string()}));
    }

    // Step 1. A share's own fault comes first; the set's refusal follows.
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back(folder.Path(NewName(name)).string());
    WrittenShares written = write(paths, progress);
    if (written.stopped || !written.faults.empty()) {
        Undo(folder); // the older set is untouched
        end.stopped = written.stopped && written.faults.empty();
        end.faults.insert(end.faults.end(), written.faults.begin(), written.faults.end());
        if (written.failedShare)
            return refuse(MakeFault(Failure::kShareSetNotWritten,
                                    {folder.Name(), names[*written.failedShare]}));
        return end;
    }
    if (description) {
        ShareSetStep("write");
        if (!WriteSynced(folder.Path(NewName(kSetDescriptionName)),
                         DescriptionText(Described(*description, written.records, names)))) {
            const std::string why = std::strerror(errno);
            Undo(folder);
            return refuse(MakeFault(Failure::kDescriptionNotWritten, {folder.Name(), why}));
        }
    }
    folder.Sync();

    if (std::string why; !Commit(folder, journal, why)) {
        Undo(folder);
        return refuse(MakeFault(Failure::kShareSetJournal, {folder.Name(), why}));
    }
    // Steps 3 and 4.
    StepFailure failure;
    if (!Complete(folder, journal, failure)) {
        RollBack(folder, journal.replaced);
        return refuse(MakeFault(Failure::kShareSetRenameFailed,
                                {folder.Name(), failure.share, failure.reason}));
    }
    return end;
}

} // namespace lumisplit
