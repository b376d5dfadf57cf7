#pragma once
// Reading a share picture by the rules lumisplit reads its BMP files by, so
// that the viewer refuses what lumisplit refuses, for the same reason, and
// shows what lumisplit would stack: value 0 is black and any other value is
// white, at every depth. Written again here, not shared: the viewer keeps no
// code of lumisplit's.

#include <QImage>
#include <QString>

namespace oculet {

struct ShareFile {
    QImage picture;  // 1 bit per pixel, index 0 black and 1 white; null when refused
    QString problem; // what is wrong, naming the file; empty when read
};

// Accepts an uncompressed BMP of 1, 2, 4, 8 or 24 bits per pixel, one colour
// plane, an info header of 40 bytes or more and at most 256 colour-table
// entries, whose pixels lie wholly inside the file and take at most 1 GiB.
// A folder, pipe, device, empty file or picture without pixels is refused too.
ShareFile ReadShare(const QString& path);

} // namespace oculet
