#include "ShareFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace oculet {

namespace {

constexpr std::uint64_t kFileHeaderBytes = 14;
constexpr std::uint64_t kInfoHeaderBytes = 40;
constexpr std::uint64_t kHeaderBytes = kFileHeaderBytes + kInfoHeaderBytes;
constexpr std::uint64_t kMaxPaletteEntries = 256;
constexpr std::uint64_t kMaxPixelBytes = std::uint64_t{1} << 30; // as much as lumisplit reads

std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool BlackAt(const std::uint8_t* row, unsigned bits, std::uint64_t column) {
    switch (bits) {
    case 1:
        return ((row[column >> 3] >> (7 - (column & 7))) & 1) == 0;
    case 2:
        return ((row[column >> 2] >> (6 - 2 * (column & 3))) & 3) == 0;
    case 4:
        return ((row[column >> 1] >> ((column & 1) != 0 ? 0 : 4)) & 15) == 0;
    case 8:
        return row[column] == 0;
    default: // 24
        return (row[3 * column] | row[3 * column + 1] | row[3 * column + 2]) == 0;
    }
}

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool ReadAt(int fd, std::uint64_t offset, std::uint8_t* into, std::uint64_t length) {
    while (length > 0) {
        const ssize_t n = ::pread(fd, into, std::min<std::uint64_t>(length, 1u << 30),
                                  static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        into += n;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::uint64_t>(n);
    }
    return true;
}

} // namespace

ShareFile ReadShare(const QString& path) {
    const QString name = QDir::toNativeSeparators(path);
    const auto cannotOpen = [&name](const QString& why) {
        return ShareFile{{}, QStringLiteral("Cannot open %1: %2.").arg(name, why)};
    };
    const auto cannotRead = [&name](const QString& why) {
        return ShareFile{{}, QStringLiteral("Cannot read %1: %2.").arg(name, why)};
    };

    // Without O_NONBLOCK a pipe named as the share would wait forever for a writer.
    const Descriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        const int error = errno; // before anything else can change it
        return cannotOpen(QString::fromLocal8Bit(std::strerror(error)));
    }
    if (S_ISDIR(st.st_mode))
        return cannotOpen(QStringLiteral("it is a folder, not a picture"));
    if (!S_ISREG(st.st_mode))
        return cannotOpen(
            QStringLiteral("it is not a file (a pipe, socket or device cannot be a picture)"));
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size == 0)
        return cannotRead(QStringLiteral("the file is empty"));

    std::uint8_t head[kHeaderBytes] = {};
    const std::uint64_t headLength = std::min(size, kHeaderBytes);
    if (!ReadAt(fd.get(), 0, head, headLength))
        return cannotRead(QStringLiteral("the file cannot be read"));
    if (headLength < 2 || Get16(head) != 0x4D42)
        return cannotRead(QStringLiteral("not a BMP file (it does not start with \"BM\")"));
    if (headLength < kHeaderBytes)
        return cannotRead(QStringLiteral("the file is shorter than its headers"));

    const std::uint32_t offBits = Get32(head + 10);
    const std::uint32_t infoSize = Get32(head + 14);
    const auto width = static_cast<std::int32_t>(Get32(head + 18));
    const auto height = static_cast<std::int32_t>(Get32(head + 22));
    const std::uint16_t planes = Get16(head + 26);
    const std::uint16_t bits = Get16(head + 28);
    const std::uint32_t compression = Get32(head + 30);
    const std::uint32_t clrUsed = Get32(head + 46);

    if (infoSize < kInfoHeaderBytes)
        return cannotRead(
            QStringLiteral("its info header of %1 bytes is not supported (40 or more expected)")
                .arg(infoSize));
    if (kFileHeaderBytes + infoSize > size)
        return cannotRead(QStringLiteral("the file is shorter than its headers"));
    if (planes != 1)
        return cannotRead(
            QStringLiteral("%1 colour planes is not supported (1 expected)").arg(planes));
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 24)
        return cannotRead(
            QStringLiteral("%1 bits per pixel is not supported (1, 2, 4, 8 or 24 expected)")
                .arg(bits));
    if (compression != 0)
        return cannotRead(QStringLiteral("compressed pixel data (compression %1) is not supported")
                              .arg(compression));
    const std::uint64_t paletteLength =
        clrUsed != 0 ? clrUsed : (bits == 24 ? 0 : std::uint64_t{1} << bits);
    if (paletteLength > kMaxPaletteEntries)
        return cannotRead(
            QStringLiteral("its colour table of %1 entries is too large (256 at most)")
                .arg(paletteLength));
    if (width < 0)
        return cannotRead(QStringLiteral("its width %1 is negative").arg(width));
    // A negative height means rows stored top down.
    const bool topDown = height < 0;
    const std::uint64_t rows = topDown ? -static_cast<std::int64_t>(height) : height;
    const auto columns = static_cast<std::uint64_t>(width);
    const std::uint64_t stride = (columns * bits + 31) / 32 * 4;
    const std::uint64_t dataLength = stride * rows;
    if (dataLength > kMaxPixelBytes)
        return cannotRead(QStringLiteral("its %1 x %2 pixels need more than 1 GiB of memory")
                              .arg(columns)
                              .arg(rows));
    const std::uint64_t paletteEnd = kFileHeaderBytes + infoSize + 4 * paletteLength;
    if (paletteEnd > size)
        return cannotRead(QStringLiteral("the file ends inside its colour table"));
    if (offBits > size)
        return cannotRead(QStringLiteral("its pixel data offset %1 lies beyond the end of the file")
                              .arg(offBits));
    // An offset inside the headers or the table is wrong: the pixels follow the table.
    const std::uint64_t dataAt = std::max<std::uint64_t>(offBits, paletteEnd);
    if (dataLength > size - std::min(size, dataAt))
        return cannotRead(QStringLiteral("the file ends inside its pixels (%1 bytes of pixels "
                                         "from byte %2, in a file of %3 bytes)")
                              .arg(dataLength)
                              .arg(dataAt)
                              .arg(size));
    if (rows == 0 || columns == 0)
        return cannotRead(
            QStringLiteral("the picture has no pixels (it is %1 x %2)").arg(columns).arg(rows));

    std::vector<std::uint8_t> data;
    QImage picture;
    try {
        data.resize(dataLength);
        picture = QImage(static_cast<int>(columns), static_cast<int>(rows), QImage::Format_Mono);
    } catch (const std::bad_alloc&) {
        picture = QImage();
    }
    if (picture.isNull())
        return cannotRead(QStringLiteral("there is not enough memory for its %1 x %2 pixels")
                              .arg(columns)
                              .arg(rows));
    if (!ReadAt(fd.get(), dataAt, data.data(), dataLength))
        return cannotRead(QStringLiteral("the file cannot be read"));
    picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (std::uint64_t r = 0; r < rows; ++r) {
        // Stored bottom up unless the height said otherwise.
        const std::uint8_t* row = data.data() + (topDown ? r : rows - 1 - r) * stride;
        uchar* line = picture.scanLine(static_cast<int>(r));
        if (bits == 1) {
            // The same bit order as QImage's: a whole row at once.
            std::memcpy(line, row, static_cast<std::size_t>((columns + 7) / 8));
            continue;
        }
        std::memset(line, 0xFF, static_cast<std::size_t>((columns + 7) / 8));
        for (std::uint64_t x = 0; x < columns; ++x)
            if (BlackAt(row, bits, x))
                line[x >> 3] &= static_cast<uchar>(~(0x80u >> (x & 7)));
    }
    return ShareFile{picture, {}};
}

} // namespace oculet
