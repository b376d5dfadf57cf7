/*
 * Holds the font-free part of text drawing: margin and height arithmetic, and the refusals weighed
 * before a font loads or a picture is allocated.
 */
#include "secrets/TextPicture.h"

#include "base/Limits.h"
#include "base/Utf8.h"

#include <algorithm>
#include <cmath>

namespace lumisplit {

int TextMargin(int capPixels) {
    // Half the capital, rounded up, never below 2: capPixels 6 gives 3, 33 gives 17.
    return std::max(2, (capPixels + 1) / 2);
}

std::optional<int> TextPixelsOfHeight(double heightMm, double moduleMm) {
    if (!(moduleMm > 0) || !std::isfinite(moduleMm) || !(heightMm >= 0))
        return std::nullopt;
    // A height of 8 mm at 0.5 mm modules gives 16 pixels.
    const double pixels = std::round(heightMm / moduleMm);
    // The cap at kMaxTextPixels + 1 keeps an infinite or huge height from overflowing the int
    // cast, and TextRequestRefusal still refuses it. A NaN height fails the check above.
    return static_cast<int>(std::min(pixels, double{kMaxTextPixels + 1}));
}

std::optional<Fault> TextRequestRefusal(const TextRequest& request) {
    if (request.text.size() > kMaxTextBytes)
        return Fault{Failure::kTextTooLong,
                     {std::to_string(request.text.size()), std::to_string(kMaxTextBytes)}};
    // The length is checked first, so the UTF-8 scan is bounded.
    if (!IsValidUtf8(request.text))
        return Fault{Failure::kTextNotUtf8, {}};
    // Blank beyond ASCII (an ideographic space, say) is found when the
    // letters are laid out: they have no ink.
    if (std::all_of(request.text.begin(), request.text.end(),
                    [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }))
        return Fault{Failure::kTextEmpty, {}};
    if (request.capPixels < kMinTextPixels || request.capPixels > kMaxTextPixels)
        return Fault{Failure::kTextHeight,
                     {std::to_string(request.capPixels), std::to_string(kMinTextPixels),
                      std::to_string(kMaxTextPixels)}};
    return std::nullopt;
}

std::optional<Fault> TextPictureRefusal(std::uint64_t width, std::uint64_t height) {
    // Both sides are at most 32767 when the product is taken, so it cannot overflow.
    if (width > kMaxTextSide || height > kMaxTextSide || width * height > kMaxPicturePixels)
        return Fault{Failure::kTextTooLarge,
                     {std::to_string(width), std::to_string(height), std::to_string(kMaxTextSide),
                      std::to_string(kMaxPicturePixels)}};
    return std::nullopt;
}

} // namespace lumisplit
