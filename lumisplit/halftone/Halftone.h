#pragma once
// A grey picture to black and white: the one entry point of this layer.

#include "base/Failure.h"
#include "halftone/GreyImage.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumisplit {

enum class BwMethod {
    kAuto,           // two-tone pictures: kOtsu; others: kFloydSteinberg
    kThreshold,      // a cut at BwOptions::thresholdPercent
    kOtsu,           // a cut at Otsu's level
    kFloydSteinberg, // error diffusion, serpentine
    kJarvis,         // error diffusion over twelve neighbours, serpentine
    kOrdered,        // Bayer 8 x 8
    kBlueNoise,      // a void-and-cluster mask
};

struct BwOptions {
    BwMethod method = BwMethod::kAuto;
    int thresholdPercent = 50; // kThreshold only, 0 to 100
    bool invert = false;       // swap black and white in the result
    int width = 0;             // resize to this width first; 0 keeps the size
};

struct BwResult {
    BwImage image;
    BwMethod method = BwMethod::kAuto; // the one used, never kAuto
    int cut = -1;                      // threshold methods: levels below it turned black
};

// Refuses a width it cannot make (see ResizeToWidth).
Result<BwResult> ConvertToBw(const GreyImage& picture, const BwOptions& options);

// The command-line names of the dithering methods ("floyd-steinberg", "jarvis",
// "ordered", "blue-noise") and of the others ("auto", "threshold", "otsu").
std::string_view TokenOf(BwMethod method);
std::optional<BwMethod> DitherFromToken(std::string_view token);
// "floyd-steinberg, jarvis, ordered, blue-noise", for usage texts.
std::string DitherTokens();

// What was done, for a person: "threshold at Otsu's level: levels below 131
// of 255 turn black", "blue-noise dithering".
std::string Describe(const BwResult& result);

} // namespace lumisplit
