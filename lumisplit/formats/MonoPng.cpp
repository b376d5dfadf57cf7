#include "formats/MonoPng.h"

#include "imaging/AtomicFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <string_view>

namespace lumisplit {

namespace {

QImage MonoOf(const CBmpImage& image) {
    QImage mono(image.Width(), image.Height(), QImage::Format_Mono);
    if (mono.isNull())
        return mono;
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    const int height = image.Height();
    for (int y = 0; y < height; ++y) {
        const int row = height - 1 - y; // BMP rows run bottom up
        uchar* out = mono.scanLine(y);
        if (image.biBitCount == 1) {
            // The same layout: bit 0 black, leftmost pixel in the highest bit.
            std::copy(image.Row(row), image.Row(row) + (image.Width() + 7) / 8, out);
            continue;
        }
        for (int x = 0; x < image.Width(); ++x)
            mono.setPixel(x, y, image.GetPixelBW(row, x) == 'w' ? 1 : 0);
    }
    return mono;
}

} // namespace

Outcome WriteMonoPng(const CBmpImage& image, const std::string& path) {
    // Refused before any work when the path names a device, pipe or socket.
    AtomicFile file = AtomicFile::Open(path);
    if (file.NotRegular())
        return MakeFault(Failure::kFileNotRegular, {path});
    if (!file)
        return MakeFault(Failure::kPictureWriteFailed, {path, file.Reason()});
    const QImage mono = MonoOf(image);
    if (mono.isNull() && image.Width() > 0)
        return MakeFault(Failure::kImageNoMemory);
    // Encoded whole in memory first: the file then sees only plain writes.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(mono))
        return MakeFault(Failure::kPictureWriteFailed, {path, writer.errorString().toStdString()});
    if (!file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))) ||
        !file.Commit())
        return MakeFault(Failure::kPictureWriteFailed, {path, file.Reason()});
    return Outcome();
}

} // namespace lumisplit
