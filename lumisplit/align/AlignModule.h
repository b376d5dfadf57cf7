#pragma once
// The aligner as a module of its own (lumisplit-align.so), so that FFTW is
// loaded only by a command that aligns shares, never by a split or a stack.

#include "align/Align.h"

namespace lumisplit::align {

struct AlignFunctions {
    const char* version; // the build's kVersion: a module of another build is refused
    Result<Alignment> (*findAlignment)(const CBmpImage& a, const CBmpImage& b,
                                       const std::string& nameA, const std::string& nameB,
                                       const AlignRequest& request, const Progress& progress);
    Result<CBmpImage> (*stackAligned)(const CBmpImage& a, const CBmpImage& b, const Alignment& at);
};

// The module's file name and the one symbol it exports.
inline constexpr const char* kAlignModuleFile = "lumisplit-align.so";
inline constexpr const char* kAlignModuleEntry = "lumisplit_align_functions";

} // namespace lumisplit::align

extern "C" const lumisplit::align::AlignFunctions* lumisplit_align_functions();
