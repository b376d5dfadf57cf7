#pragma once
// Whether a share set fits on its disk, asked before anything is written: a
// set that would fill the disk is refused with the figures, rather than
// failing halfway through a long write.

#include "base/Failure.h"

#include <cstdint>
#include <string>

namespace lumisplit {

// Refused (kShareSetNoSpace, naming the folder, the MiB needed and the MiB
// free) when the file system that holds `folder` ("" for the current one)
// has fewer than `bytes` free for this user. A file system that does not tell
// its free space is not refused: its writes say what it says.
Outcome CheckFreeSpace(const std::string& folder, std::uint64_t bytes);

} // namespace lumisplit
