/*
 * Converts a grey picture to black and white. ConvertToBw resizes the picture if asked, resolves
 * kAuto through IsTwoTone, hands the picture to one threshold, diffusion or mask routine, and
 * inverts the result last. kTokens ties each method to its command-line name and marks the
 * dithering ones. TokenOf, DitherFromToken and DitherTokens all search it in order, so its order
 * is the order of the usage text.
 */
#include "halftone/Halftone.h"

#include "halftone/Diffusion.h"
#include "halftone/Masks.h"
#include "halftone/Resize.h"
#include "halftone/Threshold.h"

#include <array>

namespace lumisplit {

namespace {

struct MethodToken {
    BwMethod method;
    std::string_view token;
    bool dithers;
};

// There are seven entries, one per BwMethod; a method without an entry gets an empty token from
// TokenOf.
constexpr std::array<MethodToken, 7> kTokens = {{
    {BwMethod::kAuto, "auto", false},
    {BwMethod::kThreshold, "threshold", false},
    {BwMethod::kOtsu, "otsu", false},
    {BwMethod::kFloydSteinberg, "floyd-steinberg", true},
    {BwMethod::kJarvis, "jarvis", true},
    {BwMethod::kOrdered, "ordered", true},
    {BwMethod::kBlueNoise, "blue-noise", true},
}};

} // namespace

std::string_view TokenOf(BwMethod method) {
    for (const MethodToken& entry : kTokens)
        if (entry.method == method)
            return entry.token;
    return {};
}

// Only tokens marked dithers match, so "otsu" or "auto" gives nullopt.
std::optional<BwMethod> DitherFromToken(std::string_view token) {
    for (const MethodToken& entry : kTokens)
        if (entry.dithers && entry.token == token)
            return entry.method;
    return std::nullopt;
}

std::string DitherTokens() {
    std::string text;
    for (const MethodToken& entry : kTokens)
        if (entry.dithers)
            text += (text.empty() ? "" : ", ") + std::string(entry.token);
    return text;
}

std::string Describe(const BwResult& result) {
    // ConvertToBw sets cut only for the threshold methods; for the others it stays -1 and the
    // method's token names what was done.
    if (result.cut >= 0)
        return std::string(result.method == BwMethod::kOtsu ? "threshold at Otsu's level"
                                                            : "threshold") +
               ": levels below " + std::to_string(result.cut) + " of 255 turn black";
    return std::string(TokenOf(result.method)) + " dithering";
}

Result<BwResult> ConvertToBw(const GreyImage& picture, const BwOptions& options) {
    std::optional<GreyImage> resized;
    // A width of 0, or the picture's own width, skips resizing and copies nothing.
    if (options.width != 0 && options.width != picture.width) {
        Result<GreyImage> made = ResizeToWidth(picture, options.width);
        if (!made)
            return std::move(made).fault();
        resized = std::move(*made);
    }
    // source refers either to the resized copy, which lives until return, or to the caller's
    // picture.
    const GreyImage& source = resized ? *resized : picture;

    BwResult result;
    // The image is sized to source, so every routine below finds out already of the picture's
    // size, as each requires.
    result.image =
        BwImage{source.width, source.height, std::vector<std::uint8_t>(source.levels.size())};
    result.method = options.method;
    if (result.method == BwMethod::kAuto)
        result.method = IsTwoTone(source) ? BwMethod::kOtsu : BwMethod::kFloydSteinberg;
    switch (result.method) {
    case BwMethod::kAuto:
    case BwMethod::kThreshold:
    case BwMethod::kOtsu:
        result.cut = result.method == BwMethod::kOtsu ? OtsuCut(source)
                                                      : CutOfPercent(options.thresholdPercent);
        ThresholdInto(source, result.cut, result.image);
        break;
    case BwMethod::kFloydSteinberg:
        FloydSteinbergInto(source, result.image);
        break;
    case BwMethod::kJarvis:
        JarvisInto(source, result.image);
        break;
    case BwMethod::kOrdered:
        MaskInto(source, BayerMask(), result.image);
        break;
    case BwMethod::kBlueNoise:
        MaskInto(source, BlueNoiseMask(), result.image);
        break;
    }
    if (options.invert)
        for (std::uint8_t& black : result.image.black)
            black ^= 1;
    return result;
}

} // namespace lumisplit
