#pragma once
// Physical sizes as a person types them: a number and a unit (mm, in, or
// printer dots), and paper sizes.

#include <optional>
#include <string>
#include <string_view>

namespace lumisplit::print {

inline constexpr double kMillimetresPerInch = 25.4;

enum class LengthUnit { kMillimetre, kInch, kDot };

struct Length {
    double value = 0;
    LengthUnit unit = LengthUnit::kMillimetre;

    // The length in printer dots at dpi (not rounded).
    double Dots(int dpi) const;
};

// "0.5mm", "0.02in", "3dots" (also "3dot"): a finite number >= 0 directly
// followed by its unit. Anything else is empty.
std::optional<Length> ParseLength(std::string_view text);

struct Paper {
    std::string name; // "A4", "Letter" or "100x150 mm"
    double widthMm = 0;
    double heightMm = 0;
    bool inches = false; // a paper of the inch world: the scale bar is 2 in
};

Paper A4();
Paper Letter();
// The largest paper side we lay out: a plotter's roll.
inline constexpr double kMaxPaperMm = 5000;

// "a4", "letter" (any case) or "WIDTHxHEIGHTmm" with sides above 0 and at
// most kMaxPaperMm.
std::optional<Paper> ParsePaper(std::string_view text);

// Whole dots to millimetres.
double DotsToMillimetres(double dots, int dpi);
// Millimetres to the nearest whole number of dots.
int MillimetresToDots(double millimetres, int dpi);

// "0.508": three decimals at most, trailing zeros dropped.
std::string FormatNumber(double value);
// "0.508 mm": three decimals at most, trailing zeros dropped.
std::string FormatMillimetres(double millimetres);

// The resolutions we agree to lay out for: from a coarse screen to a fine imagesetter.
inline constexpr int kMinDpi = 72;
inline constexpr int kMaxDpi = 9600;

} // namespace lumisplit::print
