#pragma once
// --flip-h, --flip-v, --turn N and --shift DX,DY: how stack lays the layer
// that follows (the transforms split's --reveal names).

#include "imaging/LayerTransform.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumisplit::cli {

// When args[i] is one of the options, takes it (and its value, moving i onto
// it) and answers true; `error` is set for a value that names no transform or
// a second transform before the layer.
bool TakeLayerTransform(std::span<const std::string_view> args, std::size_t& i,
                        std::optional<LayerTransform>& transform, std::string& error);

// The stack option that lays a layer as `transform` does: "flip-h", "turn 90",
// "shift 3,-2" (without the leading dashes).
std::string StackOption(const LayerTransform& transform);

} // namespace lumisplit::cli
