#include "formats/MonoPng.h"

#include "formats/MonoImage.h"
#include "imaging/AtomicFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <string_view>

namespace lumisplit {

Outcome WriteMonoPng(const CBmpImage& image, const std::string& path) {
    // Refused before any work when the path names a device, pipe or socket.
    AtomicFile file = AtomicFile::Open(path);
    if (file.NotRegular())
        return MakeFault(Failure::kFileNotRegular, {path});
    if (!file)
        return MakeFault(Failure::kPictureWriteFailed, {path, file.Reason()});
    const QImage mono = MonoImage(image);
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
