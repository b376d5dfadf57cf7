#pragma once
// Records a PNG's resolution (its pHYs chunk), so that viewers and printers
// take its pixels at their true size.

#include <optional>
#include <string>

namespace lumisplit::print {

// The PNG `png` with a pHYs chunk for dpi placed right after its header
// chunk; empty when png does not start with a PNG signature and IHDR.
std::optional<std::string> WithDensity(const std::string& png, int dpi);

// The dots per inch a PNG records (rounded), or empty when it records none.
std::optional<int> DensityOf(const std::string& png);

} // namespace lumisplit::print
