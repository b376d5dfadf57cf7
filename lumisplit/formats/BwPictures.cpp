/*
 * Turns pictures of any format into 1-bit CBmpImage pictures. ReadBwPicture reads a BMP as stored
 * when ReadAsStoredBmp says so; otherwise it decodes the file to grey, converts it with
 * ConvertToBw and packs the result through BmpOfBw.
 */
#include "formats/BwPictures.h"

#include "formats/PictureFile.h"

namespace lumisplit {

Result<CBmpImage> BmpOfBw(const BwImage& bw) {
    Result<CBmpImage> made = CBmpImage::Blank(bw.height, bw.width);
    if (!made)
        return made;
    CBmpImage& image = *made;
    for (int y = 0; y < bw.height; ++y) {
        const std::uint8_t* black = bw.Row(y);
        std::uint8_t* out = image.Row(bw.height - 1 - y);
        // Clearing first matters because bits are only OR-ed in; it also zeroes the padding bytes
        // past the last pixel.
        std::fill(out, out + image.Stride(), 0);
        // Bit 1 is white, the leftmost pixel in the highest bit.
        for (int x = 0; x < bw.width; ++x)
            out[x >> 3] |= static_cast<std::uint8_t>((black[x] ^ 1) << (7 - (x & 7)));
    }
    return made;
}

Result<BwPicture> ReadBwPicture(const std::string& path, const std::optional<BwOptions>& options) {
    if (ReadAsStoredBmp(path, options ? BwAsked::kYes : BwAsked::kNo)) {
        BwPicture picture{CBmpImage(), std::nullopt};
        if (Outcome read = picture.image.Read(path); !read)
            return std::move(read).fault();
        return picture;
    }
    Result<GreyImage> grey = ReadGreyPicture(path);
    if (!grey)
        return std::move(grey).fault();
    Result<BwResult> converted = ConvertToBw(*grey, options.value_or(BwOptions{}));
    if (!converted)
        return std::move(converted).fault();
    Result<CBmpImage> image = BmpOfBw(converted->image);
    if (!image)
        return std::move(image).fault();
    // The pixels now live in the image; keep only the account of the conversion.
    converted->image = BwImage{};
    return BwPicture{std::move(*image), std::move(*converted)};
}

} // namespace lumisplit
