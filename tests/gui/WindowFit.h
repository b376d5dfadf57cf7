#pragma once
// Whether a window shows its texts whole and fits on the screen, measured
// with the fonts and the style it has: what a user would find cut off.

#include <QRect>
#include <QStringList>

class QWidget;

namespace lumisplit::test {

// "object name: text" for every visible label, button, check or radio box,
// group box title, combo box's current item and line edit's text (its hint
// when empty) that needs more room than the control gives it, clipped by
// the controls it lies in. Word-wrapped labels are measured by height.
// Not measured, knowingly: texts that scroll or are elided by design (lists,
// text views, tool buttons, whose texts are tooltips).
QStringList CutTexts(const QWidget& window);

// What of the window, with the frame a window manager adds, lies outside
// the screen; empty when it fits.
QStringList OutsideScreen(const QWidget& window, QRect screen);

// Whether the window's title, in the bold application font, shows beside a
// title bar's icon and buttons.
bool TitleShowsWhole(const QWidget& window);

} // namespace lumisplit::test
