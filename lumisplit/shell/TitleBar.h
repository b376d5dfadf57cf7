#pragma once
// The width a window needs for its title to show whole under a window manager.

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace lumisplit {

// A window manager draws titles in a bold, often larger font, and puts an
// icon and up to three buttons beside them.
inline int TitleBarWidth(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    const QFontMetrics metrics(font);
    constexpr int kButtonsAndIcon = 6; // in title-bar heights
    return metrics.horizontalAdvance(title) + kButtonsAndIcon * metrics.height();
}

} // namespace lumisplit
