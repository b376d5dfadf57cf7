/*
 * Recognises --format in a command's arguments and records bmp or png. A missing, repeated or
 * unknown value only sets the error, and the answer is still true so that the caller stops.
 */
#include "cli/ShareFormat.h"

namespace lumisplit::cli {

bool TakeShareFormat(std::span<const std::string_view> args, std::size_t& i,
                     std::optional<ShareFormat>& format, std::string& error) {
    if (args[i] != "--format")
        return false;
    if (i + 1 == args.size()) {
        error = "--format needs a value";
        return true;
    }
    const std::string_view value = args[++i];
    if (format)
        error = "--format is given twice";
    else if (value == "bmp")
        format = ShareFormat::kBmp;
    else if (value == "png")
        format = ShareFormat::kPng;
    else
        error = "--format: unknown format '" + std::string(value) + "' (use bmp or png)";
    return true;
}

} // namespace lumisplit::cli
