#pragma once
// The stack of BMP files a band of rows at a time: layers read and the result
// written as they go, so that memory stays within a few bands whatever the
// layers' size. The same result, byte for byte, as StackLayers() over the
// pictures read whole and written by CBmpImage::Write().

#include "base/Failure.h"
#include "base/Progress.h"
#include "shares/Reveal.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumisplit {

struct StackFilesRequest {
    std::vector<std::string> layers; // BMP files, the first giving the result's size
    std::string output;              // the 1-bit BMP result
    // Layers whose PixelHash is worked out while they are read (by index).
    std::vector<std::size_t> hashed = {};
    Reveal reveal = Reveal::kOr; // kClean as kOr: its blocks need the whole stack
};

struct StackedFiles {
    std::uint64_t width = 0, height = 0;
    std::vector<std::string> hashes; // by layer: its PixelHash when asked for, else empty
    bool stopped = false;            // told to stop: nothing written
};

// Refused as ReadLayers() and StackLayers() refuse (a layer's own read
// fault, kStackNoLayers, kStackLayerUnread, kStackLayerSmaller) before
// anything is written, or as the result's write fails. progress hears rows
// done of the tallest layer's rows.
Result<StackedFiles> StackBmpFiles(const StackFilesRequest& request, const Progress& progress = {});

} // namespace lumisplit
