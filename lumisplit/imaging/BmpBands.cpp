#include "imaging/BmpBands.h"

#include "imaging/BmpImage.h"
#include "imaging/PixelRows.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lumisplit {

namespace {

// Pixels decoded per pass at depths above 1 bit: a multiple of 8, so each
// pass fills whole bytes.
constexpr std::size_t kPackChunk = 1024;

// Eight black flags (0 or 1) as one byte of white bits, the first in the most
// significant bit.
std::uint8_t WhiteByte(const std::uint8_t* black) {
    unsigned byte = 0;
    for (int k = 0; k < 8; ++k)
        byte = (byte << 1) | (black[k] ^ 1u);
    return static_cast<std::uint8_t>(byte);
}

bool ReadFully(int fd, std::uint64_t offset, std::uint8_t* into, std::size_t length) {
    while (length > 0) {
        const ssize_t n =
            ::pread(fd, into, std::min<std::size_t>(length, 1u << 30), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        into += n;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// Headers and a two-colour table, as CBmpImage::Write() writes a 1-bit picture.
constexpr std::uint32_t kOffBits = kBmpHeaderBytes + 8;

void Put16(std::uint8_t*& p, std::uint16_t v) {
    *p++ = static_cast<std::uint8_t>(v);
    *p++ = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t*& p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        *p++ = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

Result<BmpBandReader> BmpBandReader::Open(const std::string& path) {
    Result<BmpHeader> header = CBmpImage::ReadHeader(path);
    if (!header)
        return std::move(header).fault();
    // Opened again as ReadHeader() opened it: never waiting on a pipe put in
    // the file's place since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return MakeFault(Failure::kBmpCannotOpen, {path, std::strerror(error)});
    }
    return BmpBandReader(path, fd, *header);
}

BmpBandReader::BmpBandReader(BmpBandReader&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)),
      m_header(other.m_header), m_stored(std::move(other.m_stored)),
      m_flags(std::move(other.m_flags)) {}

BmpBandReader::~BmpBandReader() {
    if (m_fd >= 0)
        ::close(m_fd);
}

Outcome BmpBandReader::ReadRows(RowSpan rows, std::uint64_t x0, std::uint64_t columns,
                                std::uint8_t* out, std::size_t outStride) {
    const unsigned bits = m_header.bits;
    // x0 is a multiple of 8: the piece starts on a byte at every depth.
    const std::uint64_t byte0 = x0 * bits / 8;
    const std::uint64_t pieceBytes = (columns * bits + 7) / 8;
    const std::uint64_t stride = m_header.stride;
    // Bottom-up files hold the span's rows in one stretch; whole rows of it
    // are read at once.
    const bool stretch = !m_header.topDown && x0 == 0 && columns == m_header.columns;
    // 1-bit rows laid out as the file lays them need no copy.
    if (stretch && bits == 1 && outStride == stride) {
        if (!ReadFully(m_fd, m_header.dataAt + rows.first * stride, out,
                       static_cast<std::size_t>(rows.count * stride)))
            return CutShort();
        return Outcome();
    }
    const std::uint64_t perRead = stretch ? rows.count : 1;
    const std::uint64_t readStride = stretch ? stride : pieceBytes;
    m_stored.resize(static_cast<std::size_t>(perRead * readStride));
    if (bits != 1)
        m_flags.resize(kPackChunk);
    for (std::uint64_t i = 0; i < rows.count; i += perRead) {
        const std::uint64_t row = rows.first + i;
        const std::uint64_t stored = m_header.topDown ? m_header.rows - 1 - row : row;
        const std::uint64_t at = m_header.dataAt + stored * stride + byte0;
        const std::size_t length =
            static_cast<std::size_t>(stretch ? perRead * stride : pieceBytes);
        if (!ReadFully(m_fd, at, m_stored.data(), length))
            return CutShort();
        for (std::uint64_t j = 0; j < perRead; ++j) {
            const std::uint8_t* in = m_stored.data() + j * readStride;
            std::uint8_t* into = out + (i + j) * outStride;
            if (bits == 1) {
                std::memcpy(into, in, static_cast<std::size_t>((columns + 7) / 8));
                continue;
            }
            // The piece's own first pixel is pixel 0 of `in`.
            for (std::uint64_t c0 = 0; c0 < columns; c0 += kPackChunk) {
                const auto count =
                    static_cast<std::size_t>(std::min<std::uint64_t>(kPackChunk, columns - c0));
                BlackFlags(in, bits, static_cast<std::size_t>(c0), count, m_flags.data());
                std::fill(m_flags.begin() + static_cast<std::ptrdiff_t>(count),
                          m_flags.begin() + static_cast<std::ptrdiff_t>((count + 7) / 8 * 8),
                          std::uint8_t{1});
                for (std::size_t k = 0; k < count; k += 8)
                    *into++ = WhiteByte(m_flags.data() + k);
            }
        }
    }
    return Outcome();
}

Outcome BmpBandReader::CutShort() const {
    return MakeFault(Failure::kBmpPixelsCutShort,
                     {m_path, std::to_string(m_header.dataLength), std::to_string(m_header.dataAt),
                      std::to_string(m_header.fileSize)});
}

Result<BmpBandWriter> BmpBandWriter::Open(const std::string& path, std::uint64_t width,
                                          std::uint64_t height) {
    const std::uint64_t stride = *RowStride(width, 1);
    const std::uint64_t dataLength = stride * height;
    std::uint8_t header[kOffBits];
    std::uint8_t* p = header;
    Put16(p, kBmpSignature);
    Put32(p, static_cast<std::uint32_t>(kOffBits + dataLength));
    Put32(p, 0); // both reserved fields
    Put32(p, kOffBits);
    Put32(p, static_cast<std::uint32_t>(kBmpInfoHeaderBytes));
    Put32(p, static_cast<std::uint32_t>(width));
    Put32(p, static_cast<std::uint32_t>(height));
    Put16(p, 1);
    Put16(p, 1);
    Put32(p, 0);
    Put32(p, static_cast<std::uint32_t>(dataLength));
    for (int i = 0; i < 4; ++i)
        Put32(p, 0);      // no resolution, no colour counts
    Put32(p, 0);          // black
    Put32(p, 0x00FFFFFF); // white

    AtomicFile file = AtomicFile::Open(path);
    if (file.NotRegular())
        return MakeFault(Failure::kFileNotRegular, {path});
    if (!file)
        return MakeFault(Failure::kBmpWriteCannotOpen, {path, file.Reason()});
    if (!file.Write(std::span(header, kBmpHeaderBytes)))
        return MakeFault(Failure::kBmpWriteFailed, {path, file.Reason()});
    if (!file.Write(std::span(header + kBmpHeaderBytes, 8)))
        return MakeFault(Failure::kBmpWritePaletteFailed, {path, file.Reason()});
    // Every byte not written later reads as 0, as in a blank picture's padding.
    if (::ftruncate(file.Fd(), static_cast<off_t>(kOffBits + dataLength)) != 0) {
        const int error = errno;
        return MakeFault(Failure::kBmpWriteFailed, {path, std::strerror(error)});
    }
    return BmpBandWriter(path, std::move(file), stride, height);
}

Outcome BmpBandWriter::Failed(Failure code) {
    return MakeFault(code, {m_path, m_file.Reason()});
}

Outcome BmpBandWriter::WriteRows(RowSpan rows, std::uint64_t byte0, std::size_t length,
                                 const std::uint8_t* data, std::size_t dataStride) {
    for (std::uint64_t i = 0; i < rows.count; ++i)
        if (!m_file.WriteAt(kOffBits + (rows.first + i) * m_stride + byte0,
                            std::span(data + i * dataStride, length)))
            return Failed(Failure::kBmpWriteFailed);
    return Outcome();
}

Outcome BmpBandWriter::WriteWholeRows(RowSpan rows, const std::uint8_t* data) {
    // They lie end to end in the file as in data: one write.
    if (!m_file.WriteAt(kOffBits + rows.first * m_stride,
                        std::span(data, static_cast<std::size_t>(rows.count * m_stride))))
        return Failed(Failure::kBmpWriteFailed);
    return Outcome();
}

Outcome BmpBandWriter::Finish() {
    if (!m_file.Prepare())
        return Failed(Failure::kBmpWriteFailed);
    if (!m_file.Publish())
        return Failed(Failure::kBmpWriteCannotOpen);
    return Outcome();
}

} // namespace lumisplit
