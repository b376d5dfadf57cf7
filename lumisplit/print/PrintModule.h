#pragma once
// The print layer's renderer as a module of its own (lumisplit-print.so), so
// that a program which links cairo only through it loads cairo only when a
// command writes sheets. The module hands out one table of functions; it is
// built with the program, so the table's types are the project's own.

#include "print/OutputFiles.h"
#include "print/Page.h"
#include "print/QueuePaper.h"

#include <string>

namespace lumisplit::print {

struct PrintFunctions {
    const char* version; // the build's kVersion: a module of another build is refused
    Outcome (*writePages)(const std::string& path, PrintFormat format, int count, bool numbered,
                          const PageSource& source, const std::string& title);
    // Printer queues (print/Queue.h): the print service's client comes with the module.
    Result<Queue> (*findQueue)(const std::string& name);
    Result<int> (*sendToQueue)(const Queue& queue, const std::string& pdf, const std::string& title,
                               const Paper& sheet);
};

// The module's file name and the one symbol it exports.
inline constexpr const char* kPrintModuleFile = "lumisplit-print.so";
inline constexpr const char* kPrintModuleEntry = "lumisplit_print_functions";

} // namespace lumisplit::print

extern "C" const lumisplit::print::PrintFunctions* lumisplit_print_functions();
