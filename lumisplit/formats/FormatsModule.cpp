/*
 * The exported C entry point builds one table of the formats functions, stamped with this build's
 * kVersion, on its first call and hands out the same table each time.
 */
#include "formats/FormatsModule.h"

#include "base/Version.h"
#include "formats/MonoPng.h"

extern "C" const lumisplit::FormatsFunctions* lumisplit_formats_functions() {
    static const lumisplit::FormatsFunctions functions{
        lumisplit::kVersion,       &lumisplit::ReadGreyPicture, &lumisplit::ReadPictureSize,
        &lumisplit::ReadBwPicture, &lumisplit::BmpOfBw,         &lumisplit::WriteMonoPng};
    return &functions;
}
