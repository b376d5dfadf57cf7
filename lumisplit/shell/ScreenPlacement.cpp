#include "shell/ScreenPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace lumisplit {

namespace {

// Room for a title bar and borders, before the window manager has told us its
// own (an unmapped window has no frame yet).
constexpr int kFrameAllowance = 40;

QRect Available(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

} // namespace

QSize FitToScreen(const QWidget& widget, QSize size) {
    const QRect available = Available(widget);
    if (available.isEmpty())
        return size;
    return size.boundedTo(available.size() - QSize(0, kFrameAllowance));
}

void PlaceOnScreen(QWidget& window, const QWidget* over) {
    const QRect available = Available(over != nullptr ? *over : window);
    if (available.isEmpty())
        return;
    const QSize frame = window.isVisible() ? window.frameGeometry().size()
                                           : window.size() + QSize(0, kFrameAllowance);
    const QPoint centre =
        over != nullptr && over->isVisible() ? over->frameGeometry().center() : available.center();
    QPoint topLeft = centre - QPoint(frame.width() / 2, frame.height() / 2);
    topLeft.setX(std::clamp(topLeft.x(), available.left(),
                            std::max(available.left(), available.right() + 1 - frame.width())));
    topLeft.setY(std::clamp(topLeft.y(), available.top(),
                            std::max(available.top(), available.bottom() + 1 - frame.height())));
    // move() places the frame's top-left corner, title bar included.
    window.move(topLeft);
}

} // namespace lumisplit
