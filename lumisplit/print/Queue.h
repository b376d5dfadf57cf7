#pragma once
// Printer queues of the system's print service (CUPS): the paper a queue
// holds, and sheets sent to it so that they come out at 100 %.

#include "base/Failure.h"
#include "print/QueuePaper.h"

#include <string>

namespace lumisplit::print {

// The queue of that name, or the default queue when name is empty.
Result<Queue> FindQueue(const std::string& name);

// Sends a PDF of sheets on `sheet` paper as one job titled `title`, asking
// for no scaling and for that paper; answers the job's id.
Result<int> SendToQueue(const Queue& queue, const std::string& pdf, const std::string& title,
                        const Paper& sheet);

} // namespace lumisplit::print
