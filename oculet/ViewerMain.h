#pragma once
// The viewer's command line past --version and --help, in the library so that
// the tests can run it as the program does.

#include <QStringList>

namespace oculet {

inline constexpr const char* kUsage = "usage: oculet [--cascade N] [SHARE.bmp]\n";

// Shows the share the arguments name until the user closes its window: 0. A
// share that cannot be read is said on stderr and in a message box, and no
// viewer opens: 1. A wrong command line prints the usage: 2.
int RunViewer(QStringList args);

} // namespace oculet
