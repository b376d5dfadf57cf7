/*
 * Parses the transform options that stack accepts before a layer, and turns a transform back into
 * stack option text. TakeLayerTransform builds the transform by passing a token to
 * TransformFromToken, so the text it assembles must match what that function reads. A transform
 * already held makes any further one an error. StackOption spells out turns and shifts and leaves
 * other kinds to TransformToken.
 */
#include "cli/LayerOptions.h"

namespace lumisplit::cli {

bool TakeLayerTransform(std::span<const std::string_view> args, std::size_t& i,
                        std::optional<LayerTransform>& transform, std::string& error) {
    const std::string_view arg = args[i];
    // Flips take no value. Dropping the two dashes leaves the token "flip-h" or "flip-v".
    const bool flip = arg == "--flip-h" || arg == "--flip-v";
    if (!flip && arg != "--turn" && arg != "--shift")
        return false;
    // Checked before any value is read, so i does not move.
    if (transform) {
        error = std::string(arg) + " follows another transform of the same layer";
        return true;
    }
    if (flip) {
        transform = TransformFromToken(arg.substr(2));
        return true;
    }
    if (i + 1 == args.size()) {
        error = std::string(arg) + " needs a value";
        return true;
    }
    const std::string_view value = args[++i];
    // "--turn 90" becomes "turn-90" and "--shift 3,-2" becomes "shift:3,-2".
    transform = TransformFromToken((arg == "--turn" ? "turn-" : "shift:") + std::string(value));
    // On a token that names no transform, transform stays empty and the error is set.
    if (!transform)
        error = arg == "--turn"
                    ? "--turn: '" + std::string(value) + "' is not 90, 180 or 270"
                    : "--shift: '" + std::string(value) + "' is not DX,DY in whole pixels";
    return true;
}

std::string StackOption(const LayerTransform& transform) {
    switch (transform.kind) {
    case TransformKind::kTurn90:
        return "turn 90";
    case TransformKind::kTurn180:
        return "turn 180";
    case TransformKind::kTurn270:
        return "turn 270";
    case TransformKind::kShift:
        return "shift " + std::to_string(transform.dx) + "," + std::to_string(transform.dy);
    // Flips and any other kind use TransformToken's text.
    default:
        return TransformToken(transform);
    }
}

} // namespace lumisplit::cli
