#pragma once
// Names typed in any case (extensions, papers, units, options) compared
// case-blind: only ASCII letters change, whatever the locale.

#include <string>
#include <string_view>

namespace lumisplit {

std::string LowerAscii(std::string_view text);

// A path's extension with its dot, in lower case: ".png"; empty for none.
std::string LowerExtension(const std::string& path);

} // namespace lumisplit
