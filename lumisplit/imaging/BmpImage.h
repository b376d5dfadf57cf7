#pragma once
// CBmpImage: the pixels and size of an uncompressed BMP picture, read from and
// written to paths the caller gives, by our own code, with pixels seen only as
// black or white. The picture does not know which file it came from: the
// callers that name files keep the names.
//
// Black and white: value 0 is black and any other value is white, at every
// depth; the colour table is kept but never consulted. Row 0 is the first row
// stored in a bottom-up file, i.e. the bottom of the picture.
//
// Files that Read() accepts: signature "BM"; an info header of 40 bytes or
// more (extra bytes are skipped, the colour table follows them); 1, 2, 4, 8 or
// 24 bits per pixel; no compression; at most 256 colour-table entries; width
// >= 0; rows stored bottom up, or top down (negative height), which is turned
// into our bottom-up order; at most kMaxPixelBytes of pixel data. A picture
// with width or height 0 holds no pixels and is read as 0 x 0. The pixels
// start at bfOffBits when that lies at or after the end of the colour table,
// else right after the table. Everything else is refused before any
// allocation.

#include "base/Failure.h"
#include "base/Limits.h"
#include "imaging/BmpHeader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace lumisplit {

namespace detail {
class ByteSource;
}
struct BmpHeader;

struct RgbQuad {
    std::uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

class CBmpImage {
public:
    // Largest pixel buffer we read or create (stride x height).
    static constexpr std::uint64_t kMaxPixelBytes = lumisplit::kMaxPixelBytes;

    CBmpImage(); // no pixels, width and height 0: the caller follows with Read()
    // Blank 1-bit image, all black. Negative dimensions or a buffer over
    // kMaxPixelBytes cannot be made: then width and height are 0 and there are
    // no pixels (Blank() tells why). A zero width or height gives a 0 x 0
    // image (with an empty pixel buffer).
    CBmpImage(int height, int width);
    // The blank image above, or kImageNoMemory when it cannot be made.
    static Result<CBmpImage> Blank(int height, int width);
    virtual ~CBmpImage();
    CBmpImage(const CBmpImage&) = delete; // pixel buffers can be large: move them
    CBmpImage& operator=(const CBmpImage&) = delete;
    CBmpImage(CBmpImage&&) noexcept;
    CBmpImage& operator=(CBmpImage&&) noexcept;

    // All three answer a failure as the Outcome's fault, which names the file
    // and the particulars of its message.
    //
    // Read: a file that cannot be opened leaves the image unchanged. Any later
    // failure (refused header, file cut short, no memory) leaves the image in
    // the default state: no pixels, width and height 0. Messages name `path`.
    Outcome Read(const std::string& path);
    // Read() from bytes already in memory, as if they were the content of the
    // file `name`, which the messages name.
    Outcome ReadBytes(std::span<const std::uint8_t> bytes, std::string_view name);
    // Write: always a consistent file (40-byte info header, bfOffBits, bfSize,
    // biSizeImage and biClrUsed matching what is written, whatever the header
    // fields hold; the image itself is left as it is). Written through
    // AtomicFile, so a failure never leaves a half-written file in its place,
    // and a device, pipe or socket named as the file is refused
    // (kFileNotRegular). An image without pixels is written only when it has
    // no pixel data to write (width or height 0). Messages name `path`.
    Outcome Write(const std::string& path) const;
    // The checked headers of a picture file without its pixels, for budgets
    // weighed before any picture is read; refused as Read() would refuse the file.
    static Result<BmpHeader> ReadHeader(const std::string& file);

    // 'b' or 'w'. Out of range, or without pixels: 'w', nothing touched.
    char GetPixelBW(int row, int column) const;
    // flag != 0: black. Out of range, or without pixels: nothing happens.
    void SetPixelBW(int row, int column, int flag);

    bool HasPixels() const { return m_pPixels != nullptr; }
    int Width() const;  // 0 without pixels
    int Height() const; // 0 without pixels
    // Bytes per stored row: ceil(width x depth / 8) rounded up to a multiple of 4.
    std::size_t Stride() const;
    // Packed stored row r (row 0 is the first stored, the bottom of the picture).
    std::uint8_t* Row(int r) { return m_pPixels.get() + static_cast<std::size_t>(r) * Stride(); }
    const std::uint8_t* Row(int r) const {
        return m_pPixels.get() + static_cast<std::size_t>(r) * Stride();
    }

    // The header record, field by field as the BMP format names them.
    std::uint16_t bfType = 0x4D42;
    std::uint32_t bfSize = 54;
    std::uint16_t bfReserved1 = 0;
    std::uint16_t bfReserved2 = 0;
    std::uint32_t bfOffBits = 54;
    std::uint32_t biSize = 40;
    std::uint32_t biWidth = 0;
    std::uint32_t biHeight = 0;
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;

    std::unique_ptr<std::uint8_t[]> m_pPixels;
    std::array<RgbQuad, 256> m_palette{};

private:
    // `name` is the file the messages name.
    Outcome ReadFrom(detail::ByteSource& source, std::string_view name);
    // The colour table and the pixels of a file whose header has passed.
    Outcome LoadPixels(detail::ByteSource& source, const BmpHeader& header, std::string_view name);
    // Resets the image and answers the fault.
    Outcome Refuse(Fault fault);
    // The header check of Read().
    static Result<BmpHeader> CheckHeader(detail::ByteSource& source, std::string_view name);
    void ResetToDefault();
    // Offset of the byte holding pixel (row, column), or -1 when the pixel lies
    // outside the image or its buffer (the header fields are public, so the
    // buffer's real length is what guards memory).
    std::ptrdiff_t PixelOffset(int row, int column) const;

    std::size_t m_nPixelBytes = 0; // length of m_pPixels
};

} // namespace lumisplit
