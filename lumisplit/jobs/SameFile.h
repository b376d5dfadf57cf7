#pragma once
// Whether writing one path would replace the file another path names.

#include <string>

namespace lumisplit::jobs {

// True when both paths exist and name one file: the same device and inode,
// so a symbolic link, a hard link or another spelling of the path is seen
// through. A path that does not exist names no file yet.
bool SameFile(const std::string& a, const std::string& b);

} // namespace lumisplit::jobs
