#include "jobs/ShareFormat.h"

#include "formats/MonoPng.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace lumisplit::jobs {

std::string WithFormatExtension(const std::string& name, ShareFormat format) {
    if (format == ShareFormat::kBmp)
        return name;
    return std::filesystem::path(name).replace_extension(".png").string();
}

ShareWriter WriterFor(ShareFormat format) {
    if (format == ShareFormat::kBmp)
        return {};
    return
        [](const CBmpImage& share, const std::string& path) { return WriteMonoPng(share, path); };
}

Outcome WritePicture(const CBmpImage& image, const std::string& path, ShareFormat format) {
    return format == ShareFormat::kPng ? WriteMonoPng(image, path) : image.Write(path);
}

ShareFormat FormatOfName(const std::string& name) {
    std::string extension = std::filesystem::path(name).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" ? ShareFormat::kPng : ShareFormat::kBmp;
}

} // namespace lumisplit::jobs
