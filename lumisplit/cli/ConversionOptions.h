#pragma once
// The options that say how a picture becomes black and white (--threshold,
// --dither, --invert, --width), shared by bw and split; split also takes them
// for its covers with the prefix "cover-".

#include "halftone/Halftone.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumisplit::cli {

struct ConversionOptions {
    std::optional<BwOptions> options; // set once any of the options is given
    bool methodGiven = false;
    bool widthGiven = false;
};

// When args[i] is one of the options (after "--" + prefix), takes it and its
// value (moving i onto the value) into `into` and answers true; `error` is set
// for a malformed value or a repeated or conflicting option.
bool TakeConversionOption(std::span<const std::string_view> args, std::size_t& i,
                          std::string_view prefix, ConversionOptions& into, std::string& error);

// The usage lines of the options, with the given prefix.
std::string ConversionOptionsHelp(std::string_view prefix);

// "auto chose ..." or what the given method did, for the user.
std::string ConversionNote(const BwOptions& asked, const BwResult& done);

} // namespace lumisplit::cli
