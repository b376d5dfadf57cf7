/*
 * Flips, turns and shifts a black-and-white layer into a new 1-bit picture, and names each
 * transform with a text token that parses back to it. TransformedPixel maps one pixel in top-down
 * coordinates (y 0 is the top row), and TransformedSize gives the output size; Transformed applies
 * both to every black pixel of a layer. TransformToken and TransformFromToken undo each other for
 * every kind but kNone, whose token is empty.
 */
#include "imaging/LayerTransform.h"

#include "imaging/PixelRows.h"

#include <algorithm>
#include <charconv>

namespace lumisplit {

namespace {

// Accepts only a whole decimal with an optional minus, so "12x", " 12", "+12" and the empty string
// give nullopt.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

LayerSize TransformedSize(const LayerTransform& transform, LayerSize size) {
    // Quarter turns swap width and height; every other kind, a shift included, keeps the size.
    if (transform.kind == TransformKind::kTurn90 || transform.kind == TransformKind::kTurn270)
        return {size.height, size.width};
    return size;
}

std::optional<PixelAt> TransformedPixel(const LayerTransform& transform, LayerSize size,
                                        PixelAt p) {
    const std::int64_t w = size.width, h = size.height;
    switch (transform.kind) {
    case TransformKind::kNone:
        return p;
    case TransformKind::kFlipH:
        return PixelAt{w - 1 - p.x, p.y};
    case TransformKind::kFlipV:
        return PixelAt{p.x, h - 1 - p.y};
    case TransformKind::kTurn90: // the top left corner goes to the top right
        // Example on a 4 x 2 layer: (0,0) goes to (1,0), the right end of the top row of the 2 x 4
        // result. kTurn270 sends it to (0,3), the bottom left.
        return PixelAt{h - 1 - p.y, p.x};
    case TransformKind::kTurn180:
        return PixelAt{w - 1 - p.x, h - 1 - p.y};
    case TransformKind::kTurn270:
        return PixelAt{p.y, w - 1 - p.x};
    case TransformKind::kShift: {
        // Pixels moved off the picture are dropped, so in Transformed the edges a shift uncovers
        // stay white.
        const PixelAt q{p.x + transform.dx, p.y + transform.dy};
        if (q.x < 0 || q.y < 0 || q.x >= w || q.y >= h)
            return std::nullopt;
        return q;
    }
    }
    // Reached for any kind the switch does not name.
    return std::nullopt;
}

Result<CBmpImage> Transformed(const CBmpImage& layer, const LayerTransform& transform) {
    // A layer without pixels has width and height 0 and gives a 0 x 0 result.
    const LayerSize from{layer.Width(), layer.Height()};
    const LayerSize to = TransformedSize(transform, from);
    Result<CBmpImage> made =
        CBmpImage::Blank(static_cast<int>(to.height), static_cast<int>(to.width));
    if (!made)
        return made;
    CBmpImage& out = *made;
    // Blank is black: clear it, then lay the layer's black pixels where they land.
    // Bits past the last column stay 0, as in a blank picture.
    const auto packed = static_cast<std::size_t>((to.width + 7) / 8);
    // Example: width 10 gives packed 2 and lastMask 0xC0, so the second byte is white in its two
    // used bits and 0 in its six padding bits.
    const auto lastMask =
        static_cast<std::uint8_t>(to.width % 8 == 0 ? 0xFFu : 0xFFu << (8 - to.width % 8));
    for (int r = 0; r < out.Height(); ++r) {
        std::fill_n(out.Row(r), packed, std::uint8_t{0xFF});
        out.Row(r)[packed - 1] = lastMask;
    }
    const unsigned bits = layer.biBitCount;
    for (std::int64_t y = 0; y < from.height; ++y) {
        // y counts from the top while stored row 0 is the bottom, so both the source row and the
        // target row are flipped.
        const std::uint8_t* row = layer.Row(static_cast<int>(from.height - 1 - y));
        for (std::int64_t x = 0; x < from.width; ++x) {
            if (!BlackAt(row, bits, static_cast<std::size_t>(x)))
                continue;
            if (const std::optional<PixelAt> q = TransformedPixel(transform, from, {x, y})) {
                std::uint8_t* target = out.Row(static_cast<int>(to.height - 1 - q->y));
                // A cleared bit is black and bit 7 is the leftmost pixel, so x = 10 clears 0x20 in
                // byte 1.
                target[q->x >> 3] &= static_cast<std::uint8_t>(~(0x80u >> (q->x & 7)));
            }
        }
    }
    return made;
}

std::string TransformToken(const LayerTransform& transform) {
    switch (transform.kind) {
    case TransformKind::kNone:
        return {};
    case TransformKind::kFlipH:
        return "flip-h";
    case TransformKind::kFlipV:
        return "flip-v";
    case TransformKind::kTurn90:
        return "turn-90";
    case TransformKind::kTurn180:
        return "turn-180";
    case TransformKind::kTurn270:
        return "turn-270";
    case TransformKind::kShift:
        // Example: dx 3 and dy -2 give "shift:3,-2".
        return "shift:" + std::to_string(transform.dx) + "," + std::to_string(transform.dy);
    }
    return {};
}

std::optional<LayerTransform> TransformFromToken(std::string_view token) {
    // Named kinds are matched against TransformToken's own output, so the two functions cannot
    // disagree on a name. kNone is left out because its token is empty, so an empty token is
    // refused.
    for (const TransformKind kind :
         {TransformKind::kFlipH, TransformKind::kFlipV, TransformKind::kTurn90,
          TransformKind::kTurn180, TransformKind::kTurn270})
        if (token == TransformToken({kind}))
            return LayerTransform{kind};
    constexpr std::string_view kShift = "shift:";
    if (!token.starts_with(kShift))
        return std::nullopt;
    token.remove_prefix(kShift.size());
    // The first comma splits the token, so "shift:1,2,3" leaves "2,3" for dy, which WholeNumber
    // refuses.
    const std::size_t comma = token.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const std::optional<std::int64_t> dx = WholeNumber(token.substr(0, comma));
    const std::optional<std::int64_t> dy = WholeNumber(token.substr(comma + 1));
    // Beyond any picture's side a shift shows nothing; the bound keeps sums in range.
    constexpr std::int64_t kFarthest = std::int64_t{1} << 31;
    if (!dx || !dy || *dx > kFarthest || *dx < -kFarthest || *dy > kFarthest || *dy < -kFarthest)
        return std::nullopt;
    return LayerTransform{TransformKind::kShift, *dx, *dy};
}

} // namespace lumisplit
