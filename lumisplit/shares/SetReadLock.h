#pragma once
// Reading share sets whole. A split holds its set's folder exclusively while
// it renames the new shares into place; a reader that holds the folders of
// its files shared for as long as it reads never sees old and new shares side
// by side.

#include "base/Failure.h"

#include <string>
#include <vector>

namespace lumisplit {

class SetReadLock {
public:
    SetReadLock() = default;
    SetReadLock(SetReadLock&& other) noexcept;
    SetReadLock& operator=(SetReadLock&& other) noexcept;
    ~SetReadLock();

    // Holds the folder of each file (each folder once), waiting for a writer
    // up to ShareSetFolder::kLockWait (kShareSetReadBusy). A folder that cannot be
    // opened is passed over: reading its file will say why.
    static Result<SetReadLock> Take(const std::vector<std::string>& files);

private:
    void Release();
    std::vector<int> m_folders;
};

} // namespace lumisplit
