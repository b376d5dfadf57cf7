#pragma once
// The file format of the pictures split and stack write: BMP, or 1-bit PNG.

#include "shares/Shares.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumisplit::cli {

enum class ShareFormat { kBmp, kPng };

// When args[i] is --format, takes it and its value (moving i onto the value)
// and answers true; `error` is set for an unknown or repeated format.
bool TakeShareFormat(std::span<const std::string_view> args, std::size_t& i,
                     std::optional<ShareFormat>& format, std::string& error);

// "capa1.bmp" -> "capa1.png" for kPng; the name as it is for kBmp.
std::string WithFormatExtension(const std::string& name, ShareFormat format);

// The writer WriteShareSet uses for the format (empty: its own BMP writer).
ShareWriter WriterFor(ShareFormat format);

} // namespace lumisplit::cli
