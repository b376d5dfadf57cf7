/*
 * Parses the letter options that text and split share, converts typed lengths to millimetres,
 * expands typed line breaks and builds the TextRequest. TakeTextOption fills one TextOptions over
 * the caller's argument loop. TextRequestOf reads that TextOptions afterwards and gives --size
 * pixels priority over --height.
 */
#include "cli/TextOptions.h"

#include <charconv>
#include <cmath>

namespace lumisplit::cli {

std::optional<double> MillimetresOf(std::string_view text) {
    if (const std::optional<print::Length> length = print::ParseLength(text)) {
        if (length->unit == print::LengthUnit::kDot)
            return std::nullopt;
        // Inches are scaled by kMillimetresPerInch, and any other accepted unit is taken as
        // millimetres already; for example, 0.5in becomes 0.5 times that constant.
        return length->unit == print::LengthUnit::kInch ? length->value * print::kMillimetresPerInch
                                                        : length->value;
    }
    // Text that ParseLength does not accept is tried as a bare number of millimetres. The whole
    // text must be consumed, so "12x" is refused, as are infinities, NaN and negatives.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0)
        return std::nullopt;
    return value;
}

bool TakeTextOption(std::span<const std::string_view> args, std::size_t& i, TextOptions& options,
                    std::string& error) {
    const std::string_view arg = args[i];
    if (arg == "--bold") {
        if (options.bold)
            error = "--bold is given twice";
        // The flag is set even on a repeat; the error string alone makes the caller stop.
        options.bold = true;
        return true;
    }
    if (arg != "--font" && arg != "--height")
        return false;
    if (i + 1 == args.size()) {
        error = std::string(arg) + " needs a value";
        return true;
    }
    const std::string_view value = args[++i];
    if (arg == "--font") {
        if (options.family)
            error = "--font is given twice";
        else if (value.empty())
            error = "--font needs a font family's name";
        // The family is stored even when an error was set; the caller reads the error and refuses.
        options.family = std::string(value);
        return true;
    }
    // The value is converted before the repeat check but stored only when no error applies, and it
    // is kept in millimetres whatever unit was typed.
    const std::optional<double> millimetres = MillimetresOf(value);
    if (options.height)
        error = "--height is given twice";
    else if (!millimetres)
        error = "--height: '" + std::string(value) +
                "' is not a length such as 12mm or 0.5in (a bare number is in mm)";
    else
        options.height = print::Length{*millimetres, print::LengthUnit::kMillimetre};
    return true;
}

std::string WithLineBreaks(std::string_view typed) {
    std::string text;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] == '\\' && i + 1 < typed.size() &&
            (typed[i + 1] == 'n' || typed[i + 1] == '\\')) {
            text += typed[++i] == 'n' ? '\n' : '\\';
            continue;
        }
        text += typed[i];
    }
    return text;
}

TextRequest TextRequestOf(std::string text, const TextOptions& options,
                          std::optional<int> sizePixels, double moduleMm) {
    TextRequest request{.text = std::move(text),
                        .family = options.family.value_or(""),
                        .weight = options.bold ? TextWeight::kBold : TextWeight::kRegular};
    if (sizePixels)
        request.capPixels = *sizePixels;
    else if (options.height)
        // A module of 0 is refused before this; a height too large for an int
        // comes back as one past the most, and is refused as too high.
        request.capPixels = TextPixelsOfHeight(options.height->value, moduleMm).value_or(0);
    return request;
}

const char* TextOptionsHelp() {
    return "  --font FAMILY    the font family (default: the system's sans-serif font); a\n"
           "                   family that is not installed is replaced by the nearest one,\n"
           "                   and the output names the family used\n"
           "  --bold           bold letters\n"
           "  --height LENGTH  the height of a capital letter on paper (12mm, 0.5in; a bare\n"
           "                   number is in mm), at one pixel per module\n";
}

} // namespace lumisplit::cli
