#pragma once
// The options of a secret drawn from words, shared by text and split:
// --font, --bold, --height and the literal "\n" that starts a line.

#include "print/Units.h"
#include "secrets/TextPicture.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumisplit::cli {

struct TextOptions {
    std::optional<std::string> family;
    bool bold = false;
    std::optional<print::Length> height; // of a capital, on paper
};

// When args[i] is --font, --bold or --height, takes it and its value (moving
// i onto the value) and answers true; `error` is set for a bad or repeated one.
bool TakeTextOption(std::span<const std::string_view> args, std::size_t& i, TextOptions& options,
                    std::string& error);

// "12mm", "0.5in" or a bare number of millimetres, in millimetres; empty for
// anything else (printer dots too: their size depends on a printer).
std::optional<double> MillimetresOf(std::string_view text);

// The text as typed with each "\n" made a line break and "\\" a backslash, so
// that a shell's one-line argument can hold several lines.
std::string WithLineBreaks(std::string_view typed);

// The request for `text`: a capital's height from --size (pixels) when
// given, else from --height printed at moduleMm, else the default.
TextRequest TextRequestOf(std::string text, const TextOptions& options,
                          std::optional<int> sizePixels, double moduleMm);

// The help lines of the three options.
const char* TextOptionsHelp();

} // namespace lumisplit::cli
