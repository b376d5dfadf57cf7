#pragma once
// Things other than regular files standing where a writer is told to write:
// every writer must refuse them and leave them as they are.

#include "base/Failure.h"
#include "support/TestSupport.h"

#include <functional>
#include <string>
#include <sys/types.h>

namespace lumisplit::test {

enum class NodeKind { kFifo, kCharDevice, kFolder };

const char* NameOf(NodeKind kind);

// Makes a node of that kind called `name` in `dir`; answers its path. The
// character device is a null device made in `dir` where mknod is allowed (as
// root), so that a writer that wrongly replaced it would not replace the
// machine's /dev/null; elsewhere it is /dev/null itself, which only root could
// replace.
std::string MakeNode(const TempDir& dir, NodeKind kind, const std::string& name);

// The file type bits of `path` itself (S_IFIFO, S_IFCHR, S_IFDIR, S_IFLNK, ...;
// links not followed); 0 when there is nothing there.
mode_t FileTypeOf(const std::string& path);
// The type a node of that kind has.
mode_t FileTypeOf(NodeKind kind);

// Writes through `write` onto a FIFO, a device and a folder called `name`,
// each in a fresh folder, and expects every one refused with a fault that
// names it (kFileNotRegular, or folderCode for the folder), left as it was,
// and nothing else written beside it. write gets the node and answers how
// writing it went.
void ExpectEveryNodeRefused(const std::string& name, Failure folderCode,
                            const std::function<Outcome(const std::string& node)>& write);

} // namespace lumisplit::test
