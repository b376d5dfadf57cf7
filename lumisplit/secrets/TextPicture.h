#pragma once
// Words drawn as a secret picture: black letters on white with a margin, one
// bit per pixel. What is asked and how large it may be lives here; the
// drawing itself (Pango over cairo) is the text module's (TextModule.h), so
// that a program loads the font machinery only when it draws words.

#include "base/Failure.h"
#include "imaging/BmpImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumisplit {

enum class TextWeight { kRegular, kBold };

// Letter heights are the height of a capital letter (H), in pixels: what a
// person measures on the printed film. Below the least, letters lose their
// shape; the most is far past any sheet.
inline constexpr int kMinTextPixels = 6;
inline constexpr int kMaxTextPixels = 4000;
// The default: capitals of 32 pixels, 16 mm high at the default module of
// 0.5 mm, read at arm's length.
inline constexpr int kDefaultTextPixels = 32;
// The longest text drawn, in bytes: pages of text would only make a picture
// past every limit, and the layout of it would take its time first.
inline constexpr std::size_t kMaxTextBytes = 4096;
// A side of the drawn picture: cairo draws nothing larger.
inline constexpr std::uint64_t kMaxTextSide = 32767;

struct TextRequest {
    std::string text;     // UTF-8; a newline starts a line
    std::string family{}; // empty: the system's sans-serif font
    TextWeight weight = TextWeight::kRegular;
    int capPixels = kDefaultTextPixels; // the height of a capital letter
};

struct TextPicture {
    CBmpImage image;
    std::string family; // the font family that was used
};

// The margin left around the letters on every side: half a capital's height.
int TextMargin(int capPixels);

// A capital's height in pixels for letters `heightMm` high printed at one
// pixel per module of `moduleMm`: rounded to the nearest pixel, and past
// kMaxTextPixels only by one (refused all the same). Empty for a module that
// is not above 0 or a height below 0.
std::optional<int> TextPixelsOfHeight(double heightMm, double moduleMm);

// The refusals that need no font: an empty or blank text (kTextEmpty), a
// text past kMaxTextBytes or not UTF-8, a letter height outside its range.
std::optional<Fault> TextRequestRefusal(const TextRequest& request);

// A picture of width x height pixels is within the limits, or the fault that
// refuses it (kTextTooLarge), weighed before anything is allocated.
std::optional<Fault> TextPictureRefusal(std::uint64_t width, std::uint64_t height);

} // namespace lumisplit
