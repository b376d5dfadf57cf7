#pragma once
// Printer queues of the system's print service (CUPS): the paper a queue
// holds, and sheets sent to it so that they come out at 100 %.

#include "base/Failure.h"
#include "print/Units.h"

#include <optional>
#include <string>

namespace lumisplit::print {

struct Queue {
    std::string name;
    std::optional<Paper> paper; // its default paper; none when the queue does not say
};

// The queue of that name, or the default queue when name is empty.
Result<Queue> FindQueue(const std::string& name);

// The paper of a size the print service names (hundredths of a millimetre):
// A4 or Letter when within half a millimetre of them, else "WxH mm".
Paper PaperOfHundredths(int width, int length);

// "A4 (210 x 297 mm)"
std::string DescribePaper(const Paper& paper);

// Refuses, naming both sizes, when a sheet of that paper would not fit on
// the queue's paper (it would be cut or rescaled there). Half a millimetre
// is allowed for the rounding of the sizes the service names.
Outcome CheckQueueHolds(const Queue& queue, const Paper& sheet);

// Sends a PDF of sheets on `sheet` paper as one job titled `title`, asking
// for no scaling and for that paper; answers the job's id.
Result<int> SendToQueue(const Queue& queue, const std::string& pdf, const std::string& title,
                        const Paper& sheet);

} // namespace lumisplit::print
