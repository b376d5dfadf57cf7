/*
 * Maps the two share formats to their writers: BMP goes through CBmpImage's own writer, and PNG
 * through the formats module's 1-bit PNG writer. That module is loaded only when a PNG is written
 * or checked for.
 */
#include "jobs/ShareFormat.h"

#include "base/AsciiCase.h"
#include "jobs/Modules.h"

#include <filesystem>

namespace lumisplit::jobs {

std::string WithFormatExtension(const std::string& name, ShareFormat format) {
    if (format == ShareFormat::kBmp)
        return name;
    // replace_extension swaps any existing extension or adds one, so both capa1.bmp and capa1
    // become capa1.png.
    return std::filesystem::path(name).replace_extension(".png").string();
}

namespace {

Outcome WritePng(const CBmpImage& image, const std::string& path) {
    const Result<const FormatsFunctions*> formats = FormatsModule();
    if (!formats)
        return formats.fault();
    return (*formats)->writeMonoPng(image, path);
}

} // namespace

Outcome FormatReady(ShareFormat format) {
    // Only PNG depends on a module; BMP is always ready.
    return format == ShareFormat::kPng ? FormatsModule().outcome() : Outcome();
}

ShareWriter WriterFor(ShareFormat format) {
    if (format == ShareFormat::kBmp)
        return {};
    return WritePng;
}

Outcome WritePicture(const CBmpImage& image, const std::string& path, ShareFormat format) {
    return format == ShareFormat::kPng ? WritePng(image, path) : image.Write(path);
}

ShareFormat FormatOfName(const std::string& name) {
    return LowerExtension(name) == ".png" ? ShareFormat::kPng : ShareFormat::kBmp;
}

} // namespace lumisplit::jobs
