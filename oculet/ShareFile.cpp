/*
 * Reads a share through lumisplit's BMP reader and turns it into a one-bit picture, or into a
 * message that names the file. It refuses in order: with the reader's own fault text, then a
 * picture with zero width or height, then a null result from MonoImage.
 */
#include "ShareFile.h"

#include "formats/MonoImage.h"
#include "imaging/BmpImage.h"

#include <QDir>
#include <QFile>

namespace oculet {

ShareFile ReadShare(const QString& path) {
    lumisplit::CBmpImage image;
    // The name's own bytes, whatever the locale makes of them.
    const std::string local = QFile::encodeName(path).toStdString();
    if (const lumisplit::Outcome read = image.Read(local); !read)
        return ShareFile{{}, QString::fromStdString(read.fault().Text())};
    if (image.Width() == 0 || image.Height() == 0)
        return ShareFile{
            {},
            QStringLiteral("Cannot read %1: the picture has no pixels (it is %2 x %3).")
                .arg(QDir::toNativeSeparators(path))
                .arg(image.biWidth)
                .arg(image.biHeight)};
    QImage picture = lumisplit::MonoImage(image);
    // A null image from MonoImage is reported as a failed allocation for that many pixels.
    if (picture.isNull())
        return ShareFile{{},
                         QStringLiteral("Cannot read %1: there is not enough memory for its %2 x "
                                        "%3 pixels.")
                             .arg(QDir::toNativeSeparators(path))
                             .arg(image.Width())
                             .arg(image.Height())};
    return ShareFile{picture, {}};
}

} // namespace oculet
