#pragma once
// --format bmp|png, the file format of the pictures split and stack write.

#include "jobs/ShareFormat.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumisplit::cli {

using jobs::ShareFormat;

// When args[i] is --format, takes it and its value (moving i onto the value)
// and answers true; `error` is set for an unknown or repeated format.
bool TakeShareFormat(std::span<const std::string_view> args, std::size_t& i,
                     std::optional<ShareFormat>& format, std::string& error);

} // namespace lumisplit::cli
