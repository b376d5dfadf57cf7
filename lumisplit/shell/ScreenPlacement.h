#pragma once
// Windows stay on the screen: never larger than its available area (at a
// high scale factor the sizes in dialog units can exceed a small screen), and
// placed so that the title bar and the close box can be reached.

#include <QSize>

class QWidget;

namespace lumisplit {

// size, shrunk where it exceeds the available area of the widget's screen.
QSize FitToScreen(const QWidget& widget, QSize size);

// Moves the window so that its frame is centred on `over` (a shown window the
// user looks at) or, without one, on the screen, and lies inside the screen's
// available area, leaving room for the frame the window manager adds.
void PlaceOnScreen(QWidget& window, const QWidget* over);

} // namespace lumisplit
