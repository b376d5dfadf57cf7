#include "jobs/ShareFormat.h"

#include "formats/MonoPng.h"
#include "jobs/JobEnd.h"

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
    return [](const CBmpImage& share, const std::string& path) -> Outcome {
        // The PNG writer still tells its reason to the sink: caught here, it
        // is answered as the share's own fault, once.
        JobEnd caught;
        {
            FaultCapture capture(caught);
            if (WriteMonoPng(share, path))
                return {};
        }
        if (caught.failures.empty())
            return MakeFault(Failure::kPictureWriteFailed, {path, "unknown"});
        return caught.failures.front();
    };
}

bool WritePicture(const CBmpImage& image, const std::string& path, ShareFormat format) {
    if (format == ShareFormat::kPng)
        return WriteMonoPng(image, path);
    return static_cast<bool>(image.Write(path));
}

ShareFormat FormatOfName(const std::string& name) {
    std::string extension = std::filesystem::path(name).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" ? ShareFormat::kPng : ShareFormat::kBmp;
}

} // namespace lumisplit::jobs
