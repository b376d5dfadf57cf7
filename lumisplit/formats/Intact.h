#pragma once
// Checks of a picture file's own structure where Qt's decoders are lenient:
// they hand back the rows of a GIF, BMP or WebP file cut short with the rest
// left black or copied, and garbled GIF codes pass the same way. These checks
// read the file's headers and walk its data (GIFs through giflib, one row at
// a time) before Qt decodes it.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <optional>

namespace lumisplit {

enum class Breakage { kCutShort, kDamaged };

struct Broken {
    Breakage how = Breakage::kDamaged;
    QString words; // where it was found, for the message
};

// The format a file's first bytes announce ("png", "jpeg", "tiff", "gif",
// "bmp", "webp"), whether or not the rest is intact; empty for any other.
QByteArray FormatOfSignature(const QByteArray& head);

// What is wrong with the picture in `device` (open for reading; read from its
// start, left anywhere) taken as `format` (a name as above); empty when
// nothing is found wrong, or for formats whose decoders find it themselves.
std::optional<Broken> FindBreakage(QIODevice& device, const QByteArray& format);

} // namespace lumisplit
