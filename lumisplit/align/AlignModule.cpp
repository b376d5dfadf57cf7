/*
 * Hands the loader one table, built on first call, holding the build version and both aligner
 * functions.
 */
#include "align/AlignModule.h"

#include "base/Version.h"

extern "C" const lumisplit::align::AlignFunctions* lumisplit_align_functions() {
    static const lumisplit::align::AlignFunctions functions{
        lumisplit::kVersion, &lumisplit::align::FindAlignment, &lumisplit::align::StackAligned};
    return &functions;
}
