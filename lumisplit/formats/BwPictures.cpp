#include "formats/BwPictures.h"

#include "formats/PictureFile.h"

#include <cctype>
#include <filesystem>

namespace lumisplit {

CBmpImage BmpOfBw(const BwImage& bw) {
    CBmpImage image(bw.height, bw.width);
    if (!image.HasPixels())
        return image;
    for (int y = 0; y < bw.height; ++y) {
        const std::uint8_t* black = bw.Row(y);
        std::uint8_t* out = image.Row(bw.height - 1 - y);
        std::fill(out, out + image.Stride(), 0);
        // Bit 1 is white, the leftmost pixel in the highest bit.
        for (int x = 0; x < bw.width; ++x)
            out[x >> 3] |= static_cast<std::uint8_t>((black[x] ^ 1) << (7 - (x & 7)));
    }
    return image;
}

namespace {

// A folder, a pipe or a device: CBmpImage refuses it at once, where opening a
// pipe to look at its first bytes would wait for a writer.
bool NotARegularFile(const std::filesystem::path& name) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(name, ec);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

} // namespace

bool TakenAsBmp(const std::string& path) {
    const std::filesystem::path name(path);
    std::error_code ec;
    if (NotARegularFile(name) || IsBmpFile(path))
        return true;
    std::string extension = name.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".bmp" && !std::filesystem::is_regular_file(name, ec);
}

std::optional<BwPicture> ReadBwPicture(const std::string& path,
                                       const std::optional<BwOptions>& options) {
    if ((!options && TakenAsBmp(path)) || NotARegularFile(path)) {
        BwPicture picture{CBmpImage(), std::nullopt};
        if (!picture.image.Read(path))
            return std::nullopt;
        return picture;
    }
    const std::optional<GreyImage> grey = ReadGreyPicture(path);
    if (!grey)
        return std::nullopt;
    std::optional<BwResult> converted = ConvertToBw(*grey, options.value_or(BwOptions{}));
    if (!converted)
        return std::nullopt;
    CBmpImage image = BmpOfBw(converted->image);
    if (!image.HasPixels() && !converted->image.black.empty())
        return std::nullopt; // reported by CBmpImage
    // The pixels now live in the image; keep only the account of the conversion.
    converted->image = BwImage{};
    return BwPicture{std::move(image), std::move(converted)};
}

} // namespace lumisplit
