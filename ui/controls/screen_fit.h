// Every dialog of the program opens inside the room its screen gives to windows.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// Where a window of client area `client` and frame `frame` goes so that the frame lies within
// `room`: its size made smaller as far as `minimum` allows, then moved the least way inside.
// Where even the minimum is larger than the room, the frame's top left corner is kept in it,
// so that the title bar can still be reached.
QRect clientInside(const QRect &client, const QMargins &frame, const QRect &room, const QSize &minimum);

// From now on each dialog of the application is fitted into its screen's available
// room when it is shown, and once more when the window manager has framed it and its frame is
// known. Installing again does nothing.
void keepWindowsOnScreen();

}  // namespace ui
