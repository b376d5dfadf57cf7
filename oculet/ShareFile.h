#pragma once
// Reading a share picture with lumisplit's own BMP reader, so that the viewer
// refuses what lumisplit refuses, for the same reason, and shows what
// lumisplit would stack: value 0 is black and any other value is white, at
// every depth.

#include <QImage>
#include <QString>

namespace oculet {

struct ShareFile {
    QImage picture;  // 1 bit per pixel, index 0 black and 1 white; null when refused
    QString problem; // what is wrong, naming the file; empty when read
};

// The share at path, or why it cannot be shown: what lumisplit's reader
// refuses, and a picture without pixels, which leaves nothing to show.
ShareFile ReadShare(const QString& path);

} // namespace oculet
