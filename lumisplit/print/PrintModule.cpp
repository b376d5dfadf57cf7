/*
 * Hands out one static table built on the first call, so every caller gets the same address and
 * version string.
 */
#include "print/PrintModule.h"

#include "base/Version.h"
#include "print/Queue.h"
#include "print/Render.h"

extern "C" const lumisplit::print::PrintFunctions* lumisplit_print_functions() {
    static const lumisplit::print::PrintFunctions functions{
        lumisplit::kVersion, &lumisplit::print::WritePages, &lumisplit::print::FindQueue,
        &lumisplit::print::SendToQueue};
    return &functions;
}
