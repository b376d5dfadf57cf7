#pragma once
// A share set whose shares are written straight into their files by the
// caller (a split made a band of rows at a time), as one transaction with the
// set's description, as WriteShareSet() writes shares held whole.

#include "shares/Shares.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumisplit {

// What writing the shares into their files did.
struct WrittenShares {
    // By participant, each share as written (its file is filled in later).
    std::vector<ShareRecord> records;
    std::vector<Fault> faults;              // why they were not all written
    std::optional<std::size_t> failedShare; // the share whose own write failed
    bool stopped = false;                   // told to stop: nothing to keep
};

// Writes every share (synced, complete) to paths[i], one per name; progress
// as the writer sees fit; a failure or a stop leaves files the set's
// transaction removes.
using ShareFilesWriter =
    std::function<WrittenShares(const std::vector<std::string>& paths, const Progress& progress)>;

// WriteShareSet() with the shares written by `write`: the same transaction,
// the same faults (a share's own first, then kShareSetNotWritten naming it
// when a share failed), the description's records from what `write` answers.
ShareSetWrite WriteShareSetFiles(const ShareFilesWriter& write,
                                 const std::vector<std::string>& names,
                                 const std::string& directory, const Progress& progress,
                                 const std::optional<SetDescription>& description);

} // namespace lumisplit
