/*
 * Refuses a share set only when statvfs succeeds and reports fewer available bytes than it needs.
 */
#include "shares/FreeSpace.h"

#include "base/Limits.h"

#include <sys/statvfs.h>

namespace lumisplit {

Outcome CheckFreeSpace(const std::string& folder, std::uint64_t bytes) {
    struct statvfs disk {};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &disk) != 0)
        return {};
    // f_bavail counts fragments of f_frsize bytes, and it is widened to 64 bits before the
    // multiply.
    const std::uint64_t free = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
    if (bytes <= free)
        return {};
    return MakeFault(Failure::kShareSetNoSpace,
                     {folder.empty() ? "." : folder, std::to_string(WholeMiB(bytes)),
                      std::to_string(free >> 20)});
}

} // namespace lumisplit
