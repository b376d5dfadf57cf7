// Writing a share set as a transaction: a set mixing old and new shares would
// stack to noise, so after any crash the folder holds the whole old set or the
// whole new one.
//
// The protocol, under an exclusive lock on the folder:
//   1. every new share is written (and synced) as ".capaN.bmp.new";
//   2. the journal ".lumisplit-journal" naming the shares is written, synced
//      and renamed into place: from this moment the new set is committed;
//   3. each old share is kept as ".capaN.bmp.old" (a hard link) and the new
//      one renamed over it, so capaN.bmp never goes missing;
//   4. the folder is synced, the ".old" links and then the journal removed.
// A run that finds a journal completes steps 3 and 4; one that finds ".new"
// files without a journal removes them (the old set was never touched).

#include "base/Report.h"
#include "shares/ShareSetFolder.h"
#include "shares/Shares.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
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

std::string NewName(const std::string& share) {
    return "." + share + ".new";
}

std::string OldName(const std::string& share) {
    return "." + share + ".old";
}

// A file that only an unfinished share-set write leaves: a share's ".new" or
// ".old" file, the temporary file of a share cut short, or a journal.
bool IsTrace(const std::string& name) {
    // Shares are BMP or PNG files; a writer's own temporary file adds to ".new".
    const bool share =
        name.rfind(".capa", 0) == 0 && (name.ends_with(".new") || name.ends_with(".old") ||
                                        name.find(".new.") != std::string::npos);
    return share || name == kJournalName || name.rfind(std::string(kJournalName) + ".", 0) == 0;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The share names of a complete journal; empty when it is cut short or not ours.
std::vector<std::string> ReadJournal(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line) || line != kJournalHeader)
        return {};
    std::vector<std::string> names;
    while (std::getline(in, line)) {
        if (line == kJournalEnd)
            return names;
        // Only bare names: a journal must never make us rename outside the folder.
        if (line.empty() || line.find('/') != std::string::npos || line[0] == '.')
            return {};
        names.push_back(line);
    }
    return {};
}

// The share whose step failed, and the system's reason.
struct StepFailure {
    std::string share;
    std::string reason;
};

// Steps 3 and 4 for the shares of a committed set. False, with the share and
// errno's reason in `failure`, when a link or rename fails.
bool Complete(const ShareSetFolder& folder, const std::vector<std::string>& names,
              StepFailure& failure) {
    for (const std::string& name : names) {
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
    folder.Sync();
    for (const std::string& name : names) {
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

// Brings an interrupted set to an end, reporting what it did. False when a
// committed set cannot be completed.
bool Recover(const ShareSetFolder& folder) {
    const fs::path journal = folder.Path(kJournalName);
    if (Exists(journal)) {
        const std::vector<std::string> names = ReadJournal(journal);
        if (!names.empty()) {
            StepFailure failure;
            if (!Complete(folder, names, failure)) {
                Report(Failure::kShareSetCannotComplete,
                       {folder.Name(), failure.share + ": " + failure.reason});
                return false;
            }
            Report(Failure::kShareSetCompleted, {folder.Name()});
            return true;
        }
    }
    if (Undo(folder))
        Report(Failure::kShareSetUndone, {folder.Name()});
    return true;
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

// Step 2: the journal, complete and synced before it takes its name.
bool Commit(const ShareSetFolder& folder, const std::vector<std::string>& names) {
    const fs::path temporary = folder.Path(std::string(kJournalName) + ".tmp");
    std::string text = std::string(kJournalHeader) + "\n";
    for (const std::string& name : names)
        text += name + "\n";
    text += std::string(kJournalEnd) + "\n";
    ShareSetStep("journal");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    ShareSetStep("rename");
    if (!written || !closed ||
        ::rename(temporary.c_str(), folder.Path(kJournalName).c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    folder.Sync();
    return true;
}

} // namespace

bool RecoverShareSet(const std::string& directory) {
    // Most folders never saw an interrupted write: no lock, no message for them.
    const fs::path path = directory.empty() ? fs::path(".") : fs::path(directory);
    std::error_code ec;
    bool traces = false;
    for (const auto& entry : fs::directory_iterator(path, ec))
        traces |= IsTrace(entry.path().filename().string());
    if (!traces)
        return true;
    ShareSetFolder folder(directory);
    if (!folder.Lock())
        return false;
    return Recover(folder);
}

bool WriteShareSet(ShareSet& shares, const std::string& directory, const ShareWriter& writer,
                   const Progress& progress) {
    ShareSetFolder folder(directory);
    if (!folder.Lock(progress) || !Recover(folder))
        return false;

    std::vector<std::string> names;
    for (const CBmpImage& share : shares) {
        const fs::path final = folder.Path(share.m_strFileName);
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(final, ec);
        if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_symlink(status)) {
            Report(Failure::kShareSetNotAFile, {folder.Name(), final.string()});
            return false;
        }
        names.push_back(share.m_strFileName);
    }

    // Step 1. Each share reports its own failure; the set's refusal follows.
    for (CBmpImage& share : shares) {
        const std::string name = share.m_strFileName;
        share.m_strFileName = folder.Path(NewName(name)).string();
        ShareSetStep("write");
        const bool written =
            writer ? writer(share, share.m_strFileName) : static_cast<bool>(share.Write());
        share.m_strFileName = name;
        if (!written) {
            Undo(folder);
            Report(Failure::kShareSetNotWritten, {folder.Name(), name});
            return false;
        }
        if (progress &&
            !progress(static_cast<std::uint64_t>(&share - shares.data()) + 1, shares.size())) {
            Undo(folder); // stopped before the commit: the older set is untouched
            return false;
        }
    }
    folder.Sync();

    if (!Commit(folder, names)) {
        const std::string why = std::strerror(errno);
        Undo(folder);
        Report(Failure::kShareSetJournal, {folder.Name(), why});
        return false;
    }
    // Steps 3 and 4.
    StepFailure failure;
    if (!Complete(folder, names, failure)) {
        RollBack(folder, names);
        Report(Failure::kShareSetRenameFailed, {folder.Name(), failure.share, failure.reason});
        return false;
    }
    return true;
}

} // namespace lumisplit
