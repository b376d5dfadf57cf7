#pragma once
// The failures in Spanish, for the windows that speak it (the front dialog and
// what it opens). The core and the command line keep the English table; this
// one beside it has the same places {0}, {1}, ... in each text.

#include "base/Failure.h"

#include <span>
#include <string>
#include <string_view>

namespace lumisplit {

// The Spanish text of a failure with its particulars in place.
std::string SpanishFailureText(Failure code, std::span<const std::string_view> particulars = {});

// The Spanish text of one fault, as Fault::Text() is the English one.
std::string SpanishText(const Fault& fault);

} // namespace lumisplit
