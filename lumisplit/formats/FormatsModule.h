#pragma once
// The formats layer as a module of its own (lumisplit-formats.so), so that a
// program which links Qt only through it loads Qt only when a command reads
// or writes a picture that is not BMP. The module hands out one table of
// functions; it is built with the program, so the table's types are the
// project's own.

#include "formats/BwPictures.h"
#include "formats/PictureFile.h"

namespace lumisplit {

struct FormatsFunctions {
    const char* version; // the build's kVersion: a module of another build is refused
    Result<GreyImage> (*readGreyPicture)(const std::string& path);
    std::optional<PictureSize> (*readPictureSize)(const std::string& path);
    Result<BwPicture> (*readBwPicture)(const std::string& path,
                                       const std::optional<BwOptions>& options);
    Result<CBmpImage> (*bmpOfBw)(const BwImage& bw);
    Outcome (*writeMonoPng)(const CBmpImage& image, const std::string& path);
};

// The module's file name and the one symbol it exports.
inline constexpr const char* kFormatsModuleFile = "lumisplit-formats.so";
inline constexpr const char* kFormatsModuleEntry = "lumisplit_formats_functions";

} // namespace lumisplit

extern "C" const lumisplit::FormatsFunctions* lumisplit_formats_functions();
