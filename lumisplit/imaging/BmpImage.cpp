/*
 * Reads, writes and edits uncompressed BMP pictures held as a public header record plus one packed
 * pixel buffer. Reading goes through a ByteSource, so a file (read with pread) and bytes already
 * in memory share one path. CheckHeader reads the first bytes and hands them to CheckBmpHeader;
 * LoadPixels then copies the table and pixels, and only after that fills the fields, turning
 * top-down files bottom up. Any failure after the file is opened passes through Refuse, which
 * resets the image. Write builds a fresh header from the fields and the buffer and hands it to
 * AtomicFile.
 */
#include "imaging/BmpImage.h"

#include "imaging/AtomicFile.h"
#include "imaging/BmpHeader.h"
#include "imaging/PixelRows.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lumisplit {

namespace detail {

// Where Read() takes its bytes from: a file or a block of memory, read in a
// few large pieces at known offsets.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The whole length; every offset CheckBmpHeader tests is measured against it.
    virtual std::uint64_t Size() const = 0;
    // Copies exactly `length` bytes from `offset`; false when that fails.
    virtual bool ReadAt(std::uint64_t offset, void* into, std::size_t length) = 0;
};

} // namespace detail

namespace {

// Bytes per row of a header's width and depth: both are at most 32 bits wide,
// so the row length always fits.
std::uint64_t StrideFor(std::uint32_t width, std::uint16_t bits) {
    return *RowStride(width, bits);
}

// Bytes one pixel touches: 3 at 24 bits, else 1.
unsigned PixelBytes(std::uint32_t bits) {
    return bits == 24 ? 3 : 1;
}

// Where a pixel's value lies in each byte it touches: (byte >> shift) & mask.
// Below 8 bits the leftmost pixel holds the most significant bits.
struct PixelBits {
    unsigned shift, mask;
};
// Example: at 2 bits, column 5 lies in byte 1 (10 / 8) after 10 % 8 = 2 used bits, so shift = 8 -
// 2 - 2 = 4 and mask = 3: bits 5 and 4 of that byte. At 8 and 24 bits the whole byte is the value.
PixelBits BitsOf(std::uint32_t bits, int column) {
    if (bits >= 8)
        return {0, 0xFFu};
    const auto used = static_cast<unsigned>(static_cast<std::uint64_t>(column) * bits % 8);
    return {8 - bits - used, (1u << bits) - 1};
}

// Writes little-endian and advances p, so successive calls lay the header fields out in order.
void Put16(std::uint8_t*& p, std::uint16_t v) {
    *p++ = static_cast<std::uint8_t>(v);
    *p++ = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t*& p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        *p++ = static_cast<std::uint8_t>(v >> (8 * i));
}

// Closes a descriptor on every path out.
class Fd {
public:
    // Takes ownership; a negative value is held but never closed, so the result of a failed open
    // can be wrapped too.
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// pread takes the offset in each call, so no seek is needed between the table read and the pixel
// read.
class FileSource final : public detail::ByteSource {
public:
    FileSource(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}
    std::uint64_t Size() const override { return m_size; }
    bool ReadAt(std::uint64_t offset, void* into, std::size_t length) override {
        auto* p = static_cast<std::uint8_t*>(into);
        while (length > 0) {
            // Each call asks for at most 1 GiB (1 << 30), and the loop carries on after short
            // reads, so a large pixel block is read in pieces.
            const ssize_t n = ::pread(m_fd, p, std::min<std::size_t>(length, 1u << 30),
                                      static_cast<off_t>(offset));
            // A signal interrupted the call: retry at the same offset.
            if (n < 0 && errno == EINTR)
                continue;
            // n == 0 means the file ended before `length` more bytes arrived; answering false
            // stops the loop from spinning.
            if (n <= 0)
                return false;
            p += n;
            offset += static_cast<std::uint64_t>(n);
            length -= static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int m_fd;
    std::uint64_t m_size;
};

class MemorySource final : public detail::ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    std::uint64_t Size() const override { return m_bytes.size(); }
    bool ReadAt(std::uint64_t offset, void* into, std::size_t length) override {
        // The offset is tested first so that size - offset cannot wrap. Example: with 10 bytes,
        // offset 8 and length 3 fail because 3 > 2.
        if (offset > m_bytes.size() || length > m_bytes.size() - offset)
            return false;
        if (length > 0)
            std::memcpy(into, m_bytes.data() + offset, length);
        return true;
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

// Answers null both over the budget and when new fails, and the cast to size_t is reached only
// below the budget. Zeroed bytes are value 0, black. Unzeroed bytes suit a reader that overwrites
// every one.
std::unique_ptr<std::uint8_t[]> Allocate(std::uint64_t length, bool zeroed) {
    if (length > CBmpImage::kMaxPixelBytes)
        return nullptr;
    const auto n = static_cast<std::size_t>(length);
    return std::unique_ptr<std::uint8_t[]>(zeroed ? new (std::nothrow) std::uint8_t[n]()
                                                  : new (std::nothrow) std::uint8_t[n]);
}

} // namespace

CBmpImage::CBmpImage() = default;

// Example: CBmpImage(3, 10) gets a stride of 4, 12 zeroed bytes, biSizeImage 12 and bfSize 62 + 12
// = 74.
CBmpImage::CBmpImage(int height, int width) {
    // The 8 bytes are two table entries: entry 0 stays all zero (black) and entry 1 is set to
    // white.
    bfOffBits = kBmpHeaderBytes + 8;
    bfSize = bfOffBits;
    biBitCount = 1;
    m_palette[1] = RgbQuad{255, 255, 255, 0};
    // Negative sizes skip the allocation, so m_pPixels stays null and Blank() reports
    // kImageNoMemory.
    const bool negative = height < 0 || width < 0;
    const std::uint64_t length =
        negative ? 0 : StrideFor(width, 1) * static_cast<std::uint64_t>(height);
    // Width and height 0 when refused, so callers that loop over them do nothing.
    if (negative || !(m_pPixels = Allocate(length, true)))
        return;
    m_nPixelBytes = static_cast<std::size_t>(length);
    // A zero width or height leaves the size fields at 0 even though the allocation succeeded.
    if (length == 0)
        return; // no pixels at all: width and height 0
    biWidth = static_cast<std::uint32_t>(width);
    biHeight = static_cast<std::uint32_t>(height);
    biSizeImage = static_cast<std::uint32_t>(length);
    bfSize = bfOffBits + biSizeImage;
}

Result<CBmpImage> CBmpImage::Blank(int height, int width) {
    CBmpImage image(height, width);
    if (!image.HasPixels())
        return MakeFault(Failure::kImageNoMemory);
    return image;
}

CBmpImage::~CBmpImage() = default;
CBmpImage::CBmpImage(CBmpImage&&) noexcept = default;
CBmpImage& CBmpImage::operator=(CBmpImage&&) noexcept = default;

// Move-assigning a fresh default image frees the buffer and restores every field and the palette
// at once.
void CBmpImage::ResetToDefault() {
    *this = CBmpImage();
}

namespace {

// Opens a picture for reading: a regular file, never waiting on a pipe.
Outcome Open(const std::string& path, int& fd, std::uint64_t& size) {
    // Without O_NONBLOCK a FIFO given as a picture would wait forever for a writer.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    // fd is handed back even when fstat fails or the file is not regular, so callers must wrap it
    // in Fd before testing the outcome.
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        const int error = errno; // before anything else can change it
        return MakeFault(Failure::kBmpCannotOpen, {path, std::strerror(error)});
    }
    // With O_NONBLOCK the open of a FIFO returns at once, and it is refused here as kBmpNotAFile;
    // a folder gets kBmpIsFolder.
    if (!S_ISREG(st.st_mode))
        return MakeFault(S_ISDIR(st.st_mode) ? Failure::kBmpIsFolder : Failure::kBmpNotAFile,
                         {path});
    size = static_cast<std::uint64_t>(st.st_size);
    return Outcome();
}

} // namespace

Outcome CBmpImage::Read(const std::string& path) {
    int raw = -1;
    std::uint64_t size = 0;
    const Outcome opened = Open(path, raw, size);
    // Wrapped before the outcome is tested, so the descriptor is closed on every path. An open
    // failure returns without Refuse, which is why the image stays unchanged.
    Fd fd(raw);
    if (!opened)
        return opened;
    FileSource source(fd.get(), size);
    return ReadFrom(source, path);
}

Result<BmpHeader> CBmpImage::ReadHeader(const std::string& file) {
    int raw = -1;
    std::uint64_t size = 0;
    Outcome opened = Open(file, raw, size);
    Fd fd(raw);
    if (!opened)
        return std::move(opened).fault();
    FileSource source(fd.get(), size);
    return CheckHeader(source, file);
}

Result<BmpHeader> CBmpImage::CheckHeader(detail::ByteSource& source, std::string_view name) {
    const std::uint64_t size = source.Size();
    // Only headLength bytes are passed on, so CheckBmpHeader sees the true length of a file under
    // 54 bytes.
    std::uint8_t head[kBmpHeaderBytes] = {};
    const auto headLength = static_cast<std::size_t>(std::min(size, kBmpHeaderBytes));
    if (!source.ReadAt(0, head, headLength))
        return MakeFault(Failure::kBmpCannotRead, {name});
    return CheckBmpHeader({head, headLength}, size, name);
}

Outcome CBmpImage::ReadBytes(std::span<const std::uint8_t> bytes, std::string_view name) {
    MemorySource source(bytes);
    return ReadFrom(source, name);
}

// Every failure after the header read passes through here, so a caller never sees a half-loaded
// image.
Outcome CBmpImage::Refuse(Fault fault) {
    ResetToDefault();
    return fault;
}

Outcome CBmpImage::ReadFrom(detail::ByteSource& source, std::string_view name) {
    Result<BmpHeader> header = CheckHeader(source, name);
    if (!header)
        return Refuse(std::move(header).fault());
    return LoadPixels(source, *header, name);
}

Outcome CBmpImage::LoadPixels(detail::ByteSource& source, const BmpHeader& h,
                              std::string_view name) {
    // 1024 bytes hold the largest table CheckBmpHeader lets through: 256 entries of 4 bytes.
    std::uint8_t palette[4 * 256];
    if (!source.ReadAt(h.paletteAt, palette, static_cast<std::size_t>(4 * h.paletteLength)))
        return Refuse(MakeFault(Failure::kBmpPaletteCutShort, {name}));
    // Not zeroed: the read below either fills all dataLength bytes or the image is refused.
    auto pixels = Allocate(h.dataLength, false);
    if (!pixels)
        return Refuse(MakeFault(Failure::kImageNoMemory, {name}));
    if (!source.ReadAt(h.dataAt, pixels.get(), static_cast<std::size_t>(h.dataLength)))
        return Refuse(MakeFault(Failure::kBmpPixelsCutShort,
                                {name, std::to_string(h.dataLength), std::to_string(h.dataAt),
                                 std::to_string(source.Size())}));
    // We keep rows bottom up.
    if (h.topDown && h.rows > 1) {
        // Swaps rows pairwise from both ends toward the middle. With 5 rows it swaps 0 with 4 and
        // 1 with 3, and row 2 stays.
        for (std::uint64_t low = 0, high = h.rows - 1; low < high; ++low, --high)
            std::swap_ranges(pixels.get() + low * h.stride, pixels.get() + (low + 1) * h.stride,
                             pixels.get() + high * h.stride);
    }

    // Fields change only after every read succeeded. biHeight takes the positive row count, since
    // the buffer is now bottom up.
    bfType = kBmpSignature;
    bfSize = h.fileSize;
    bfReserved1 = h.reserved1;
    bfReserved2 = h.reserved2;
    bfOffBits = h.offBits;
    biSize = h.infoSize;
    biWidth = static_cast<std::uint32_t>(h.columns);
    biHeight = static_cast<std::uint32_t>(h.rows);
    biPlanes = h.planes;
    biBitCount = h.bits;
    biCompression = h.compression;
    biSizeImage = h.sizeImage;
    biXPelsPerMeter = h.xPelsPerMeter;
    biYPelsPerMeter = h.yPelsPerMeter;
    biClrUsed = h.clrUsed;
    biClrImportant = h.clrImportant;
    // Entries past the file's table keep what they held.
    for (std::uint64_t i = 0; i < h.paletteLength; ++i)
        m_palette[i] =
            RgbQuad{palette[4 * i], palette[4 * i + 1], palette[4 * i + 2], palette[4 * i + 3]};
    // The buffer and its length are set together; PixelOffset relies on m_nPixelBytes matching
    // m_pPixels.
    m_pPixels = std::move(pixels);
    m_nPixelBytes = static_cast<std::size_t>(h.dataLength);
    return Outcome();
}

Outcome CBmpImage::Write(const std::string& path) const {
    // Every refusal names the file, and most say why after it.
    auto refuse = [&path](Failure code, std::optional<std::string_view> why = {}) -> Outcome {
        return why ? MakeFault(code, {path, *why}) : MakeFault(code, {path});
    };
    // All checks come before the file is opened, so a refused image leaves any existing file as it
    // was.
    if (!BmpDepthSupported(biBitCount))
        return refuse(Failure::kBmpWriteDepth, std::to_string(biBitCount));
    const std::uint64_t paletteLength = BmpPaletteLength(biClrUsed, biBitCount);
    // m_palette has 256 entries, so a larger biClrUsed is refused rather than read past the array.
    if (paletteLength > m_palette.size())
        return refuse(Failure::kBmpWritePaletteTooLarge, std::to_string(paletteLength));
    const std::uint64_t stride = StrideFor(biWidth, biBitCount);
    // Width 0 gives stride 0, so an image without a buffer is written only when width or height is
    // 0.
    if (!HasPixels() && stride != 0 && biHeight != 0)
        return refuse(Failure::kBmpWriteNoPixels);
    // Compared by division so stride x biHeight is never formed before it is known to fit.
    // Example: stride 4 and height 3 need 12 bytes; an 11-byte buffer gives 11 / 3 = 3 < 4 and is
    // refused.
    if (HasPixels() && biHeight != 0 && stride > m_nPixelBytes / biHeight)
        return refuse(Failure::kBmpWritePixelsMismatch);
    const std::uint64_t dataLength = HasPixels() ? stride * biHeight : 0;

    // The header always describes exactly what follows it, whatever the fields say.
    const auto offBits = static_cast<std::uint32_t>(kBmpHeaderBytes + 4 * paletteLength);
    std::uint8_t header[kBmpHeaderBytes];
    std::uint8_t* p = header;
    Put16(p, kBmpSignature);
    // With two entries and 12 pixel bytes, offBits is 62 and the stored file size is 74.
    Put32(p, static_cast<std::uint32_t>(offBits + dataLength));
    Put16(p, bfReserved1);
    Put16(p, bfReserved2);
    Put32(p, offBits);
    Put32(p, static_cast<std::uint32_t>(kBmpInfoHeaderBytes));
    Put32(p, biWidth);
    // Written positive, so readers take the rows as bottom up, the order the buffer keeps.
    Put32(p, biHeight);
    // Planes 1 and compression 0 are written whatever biPlanes and biCompression hold.
    Put16(p, 1);
    Put16(p, biBitCount);
    Put32(p, 0);
    Put32(p, static_cast<std::uint32_t>(dataLength));
    Put32(p, static_cast<std::uint32_t>(biXPelsPerMeter));
    Put32(p, static_cast<std::uint32_t>(biYPelsPerMeter));
    Put32(p, biClrUsed);
    Put32(p, biClrImportant);
    std::uint8_t palette[4 * 256];
    // Each entry is laid out blue, green, red, reserved, the order LoadPixels reads.
    for (std::uint64_t i = 0; i < paletteLength; ++i) {
        palette[4 * i] = m_palette[i].blue;
        palette[4 * i + 1] = m_palette[i].green;
        palette[4 * i + 2] = m_palette[i].red;
        palette[4 * i + 3] = m_palette[i].reserved;
    }

    // NotRegular is tested before the open failure, so a device, pipe or socket gets its own
    // failure.
    AtomicFile file = AtomicFile::Open(path);
    if (file.NotRegular())
        return refuse(Failure::kFileNotRegular);
    if (!file)
        return refuse(Failure::kBmpWriteCannotOpen, file.Reason());
    // The file keeps its old content on any failure; the temporary goes with `file`.
    auto fail = [&](Failure code) { return refuse(code, file.Reason()); };
    // The order is header, table, pixels, then Prepare and Publish. Only Publish replaces the
    // target, so a failure at any earlier step leaves it untouched.
    if (!file.Write(header))
        return fail(Failure::kBmpWriteFailed);
    if (!file.Write(std::span(palette, static_cast<std::size_t>(4 * paletteLength))))
        return fail(Failure::kBmpWritePaletteFailed);
    if (!file.Write(std::span(m_pPixels.get(), static_cast<std::size_t>(dataLength))) ||
        !file.Prepare())
        return fail(Failure::kBmpWriteFailed);
    if (!file.Publish())
        return fail(Failure::kBmpWriteCannotOpen);
    return Outcome();
}

std::size_t CBmpImage::Stride() const {
    return static_cast<std::size_t>(StrideFor(biWidth, biBitCount));
}

int CBmpImage::Width() const {
    // Answers 0 without a buffer whatever biWidth holds, since the fields are public.
    return HasPixels() ? static_cast<int>(biWidth) : 0;
}

int CBmpImage::Height() const {
    return HasPixels() ? static_cast<int>(biHeight) : 0;
}

std::ptrdiff_t CBmpImage::PixelOffset(int row, int column) const {
    if (!HasPixels() || !BmpDepthSupported(biBitCount) || row < 0 || column < 0 ||
        static_cast<std::uint32_t>(row) >= biHeight ||
        static_cast<std::uint32_t>(column) >= biWidth)
        return -1;
    // Example: at 1 bit, column 10 is in byte 1 of its row. At 24 bits, column 3 starts at byte 9
    // and touches bytes 9 to 11.
    const std::uint64_t offset = static_cast<std::uint64_t>(row) * Stride() +
                                 static_cast<std::uint64_t>(column) * biBitCount / 8;
    // Measured against the buffer's real length, so fields changed after reading cannot send an
    // access past the buffer.
    if (offset + PixelBytes(biBitCount) > m_nPixelBytes)
        return -1;
    return static_cast<std::ptrdiff_t>(offset);
}

char CBmpImage::GetPixelBW(int row, int column) const {
    if (PixelOffset(row, column) < 0)
        return 'w';
    return BlackAt(Row(row), biBitCount, static_cast<std::size_t>(column)) ? 'b' : 'w';
}

void CBmpImage::SetPixelBW(int row, int column, int flag) {
    const std::ptrdiff_t offset = PixelOffset(row, column);
    if (offset < 0)
        return;
    std::uint8_t* p = m_pPixels.get() + offset;
    const PixelBits bits = BitsOf(biBitCount, column);
    // Black is the lowest value the depth holds, white the highest.
    const unsigned field = bits.mask << bits.shift;
    // Example at 1 bit, column 10: shift 5, mask 1, field 0x20. flag 0 sets that bit (white) and
    // any other flag clears it (black), leaving the byte's other seven pixels. At 24 bits each of
    // the three bytes is set or cleared whole.
    for (unsigned i = 0; i < PixelBytes(biBitCount); ++i)
        p[i] = static_cast<std::uint8_t>((p[i] & ~field) | (flag == 0 ? field : 0u));
}

} // namespace lumisplit
