#include "formats/PictureFile.h"

#include "base/Limits.h"
#include "formats/DecodeWarnings.h"
#include "halftone/Linear.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRgba64>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace lumisplit {

namespace {

constexpr int kMax16 = 65535;

// Linear light of every 16-bit encoded value.
const std::vector<float>& LinearOf16() {
    static const std::vector<float> table = [] {
        std::vector<float> t(kMax16 + 1);
        for (int v = 0; v <= kMax16; ++v)
            t[v] = static_cast<float>(DecodeSrgb(static_cast<double>(v) / kMax16));
        return t;
    }();
    return table;
}

std::uint8_t LevelOf16(unsigned value) {
    return static_cast<std::uint8_t>((value * 255 + kMax16 / 2) / kMax16);
}

// One pixel laid over white, then reduced to its luminance.
std::uint8_t GreyOf(QRgba64 pixel) {
    const unsigned alpha = pixel.alpha();
    const auto overWhite = [alpha](unsigned channel) {
        return (channel * alpha + kMax16 * (kMax16 - alpha) + kMax16 / 2) / kMax16;
    };
    const unsigned red = overWhite(pixel.red()), green = overWhite(pixel.green()),
                   blue = overWhite(pixel.blue());
    if (red == green && green == blue)
        return LevelOf16(red);
    const std::vector<float>& linear = LinearOf16();
    return LevelOfLinear(0.2126f * linear[red] + 0.7152f * linear[green] + 0.0722f * linear[blue]);
}

// Row by row, so that no second copy of a large picture is ever made.
GreyImage GreyOf(const QImage& image) {
    GreyImage grey{image.width(), image.height(),
                   std::vector<std::uint8_t>(static_cast<std::size_t>(image.width()) *
                                             static_cast<std::size_t>(image.height()))};
    for (int y = 0; y < grey.height; ++y) {
        std::uint8_t* out = grey.Row(y);
        if (image.format() == QImage::Format_Grayscale8) {
            const uchar* in = image.constScanLine(y);
            std::copy(in, in + grey.width, out);
            continue;
        }
        if (image.format() == QImage::Format_Grayscale16) {
            const auto* in = reinterpret_cast<const quint16*>(image.constScanLine(y));
            for (int x = 0; x < grey.width; ++x)
                out[x] = LevelOf16(in[x]);
            continue;
        }
        QImage row(image.constScanLine(y), image.width(), 1, image.bytesPerLine(), image.format());
        if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
            image.format() == QImage::Format_MonoLSB)
            row.setColorTable(image.colorTable());
        const QImage wide = row.convertToFormat(QImage::Format_RGBA64);
        const auto* in = reinterpret_cast<const QRgba64*>(wide.constScanLine(0));
        for (int x = 0; x < grey.width; ++x)
            out[x] = GreyOf(in[x]);
    }
    return grey;
}

bool WithinBudget(std::int64_t width, std::int64_t height) {
    return width >= 0 && height >= 0 &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <=
               kMaxPicturePixels;
}

constexpr int kAllocationLimitMiB =
    static_cast<int>(kMaxPicturePixels * kMaxDecodedBytesPerPixel >> 20);

// Opens path by its bytes: a Linux file name need not be UTF-8, and a
// QString made of one names another file. False with errno set.
bool OpenByName(QFile& file, const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        errno = EIO;
        return false;
    }
    return true;
}

} // namespace

bool IsBmpFile(const std::string& path) {
    QFile file;
    char signature[2] = {};
    return OpenByName(file, path) && file.read(signature, 2) == 2 && signature[0] == 'B' &&
           signature[1] == 'M';
}

std::optional<PictureSize> ReadPictureSize(const std::string& path) {
    QFile file;
    if (!OpenByName(file, path))
        return std::nullopt;
    QImageReader reader(&file);
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    return PictureSize{static_cast<std::uint64_t>(size.width()),
                       static_cast<std::uint64_t>(size.height())};
}

Result<GreyImage> ReadGreyPicture(const std::string& path) {
    QFile file;
    if (!OpenByName(file, path))
        return MakeFault(Failure::kPictureCannotOpen, {path, std::strerror(errno)});
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    // A decoder that allocates before we can see the size still stops here.
    reader.setAllocationLimit(kAllocationLimitMiB);
    if (!reader.canRead())
        return MakeFault(Failure::kPictureUnsupported, {path, kReadableFormats});
    const QSize size = reader.size();
    if (size.isValid() && !WithinBudget(size.width(), size.height()))
        return MakeFault(Failure::kPictureTooLarge,
                         {path, std::to_string(size.width()), std::to_string(size.height())});
    QImage image;
    QString damage;
    {
        DecodeWarnings warnings;
        if (!reader.read(&image)) {
            QString reason = reader.errorString();
            if (!warnings.All().isEmpty())
                reason += " (" + warnings.All() + ")";
            return MakeFault(Failure::kPictureCorrupt, {path, reason.toStdString()});
        }
        damage = warnings.Damage();
    }
    if (!damage.isEmpty())
        return MakeFault(Failure::kPictureCorrupt, {path, damage.toStdString()});
    if (!WithinBudget(image.width(), image.height()))
        return MakeFault(Failure::kPictureTooLarge,
                         {path, std::to_string(image.width()), std::to_string(image.height())});
    return GreyOf(image);
}

} // namespace lumisplit
