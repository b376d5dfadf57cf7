#pragma once
// The paper of a printer queue, and whether a sheet fits on it at 100 %.

#include "base/Failure.h"
#include "print/Units.h"

#include <optional>
#include <string>

namespace lumisplit::print {

struct Queue {
    std::string name;
    std::optional<Paper> paper; // its default paper; none when the queue does not say
};

// The paper of a size the print service names (hundredths of a millimetre):
// A4 or Letter when within half a millimetre of them, else "WxH mm".
Paper PaperOfHundredths(int width, int length);

// "A4 (210 x 297 mm)"
std::string DescribePaper(const Paper& paper);

// Refuses, naming both sizes, when a sheet of that paper would not fit on
// the queue's paper (it would be cut or rescaled there). Half a millimetre
// is allowed for the rounding of the sizes the service names.
Outcome CheckQueueHolds(const Queue& queue, const Paper& sheet);

} // namespace lumisplit::print
