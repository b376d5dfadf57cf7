/*
 * Parses typed lengths and paper sizes, converts between millimetres, inches and printer dots, and
 * formats numbers for display. LeadingNumber reads the number that both ParseLength and ParsePaper
 * begin with, and the unit or second side is then matched against the lowercased rest. Paper sides
 * are kept in millimetres, while a Length keeps its own unit and converts only when Dots is asked.
 */
#include "print/Units.h"

#include "base/AsciiCase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace lumisplit::print {

namespace {

// A finite number >= 0 at the start of text; `rest` is what follows it.
std::optional<double> LeadingNumber(std::string_view text, std::string_view& rest) {
    double value = 0;
    const char* end = text.data() + text.size();
    // Fixed notation only, so an exponent is not consumed: "1e3mm" reads 1 with rest "e3mm", which
    // matches no unit.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (ec != std::errc() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    rest = std::string_view(ptr, static_cast<std::size_t>(end - ptr));
    return value;
}

} // namespace

double Length::Dots(int dpi) const {
    switch (unit) {
    case LengthUnit::kMillimetre:
        // Example: 0.5 mm at 600 dpi is 0.5 / 25.4 * 600, about 11.81 dots.
        return value / kMillimetresPerInch * dpi;
    case LengthUnit::kInch:
        return value * dpi;
    case LengthUnit::kDot:
        break;
    }
    return value;
}

std::optional<Length> ParseLength(std::string_view text) {
    std::string_view rest;
    const std::optional<double> value = LeadingNumber(text, rest);
    if (!value)
        return std::nullopt;
    const std::string unit = LowerAscii(rest);
    if (unit == "mm")
        return Length{*value, LengthUnit::kMillimetre};
    if (unit == "in")
        return Length{*value, LengthUnit::kInch};
    if (unit == "dots" || unit == "dot")
        return Length{*value, LengthUnit::kDot};
    return std::nullopt;
}

Paper A4() {
    return {"A4", 210, 297, false};
}
Paper Letter() {
    return {"Letter", 8.5 * kMillimetresPerInch, 11 * kMillimetresPerInch, true};
}

std::optional<Paper> ParsePaper(std::string_view text) {
    const std::string lower = LowerAscii(text);
    if (lower == "a4")
        return A4();
    if (lower == "letter")
        return Letter();
    std::string_view rest;
    const std::optional<double> width = LeadingNumber(lower, rest);
    // Matched against the lowercased text, so "100X150MM" also parses; "100x150mm" gives width 100
    // and rest "150mm".
    if (!width || rest.empty() || rest.front() != 'x')
        return std::nullopt;
    rest.remove_prefix(1);
    const std::optional<double> height = LeadingNumber(rest, rest);
    if (!height || rest != "mm" || *width <= 0 || *height <= 0 || *width > kMaxPaperMm ||
        *height > kMaxPaperMm)
        return std::nullopt;
    return Paper{FormatNumber(*width) + "x" + FormatNumber(*height) + " mm", *width, *height,
                 false};
}

double DotsToMillimetres(double dots, int dpi) {
    return dots * kMillimetresPerInch / dpi;
}

int MillimetresToDots(double millimetres, int dpi) {
    return static_cast<int>(std::lround(millimetres / kMillimetresPerInch * dpi));
}

std::string FormatNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text = buffer;
    // The "%.3f" text always holds a point, so stripping zeros stops there and never reaches the
    // whole part: 2 gives "2.000", then "2", and 100 stays "100".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

std::string FormatMillimetres(double millimetres) {
    return FormatNumber(millimetres) + " mm";
}

} // namespace lumisplit::print
