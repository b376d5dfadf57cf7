#pragma once
// Whole numbers typed by a person: the whole text, in decimal, or nothing.

#include <charconv>
#include <optional>
#include <string_view>

namespace lumisplit {

template <class T> std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace lumisplit
