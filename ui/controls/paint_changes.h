// Putting a window's changes on the screen while a handler still holds the thread.
#pragma once

class QWidget;

namespace ui {

// Paints at once what has changed in `widget`'s window since it was last painted, and shows it.
// Qt keeps the picture of the whole window between paints, so afterwards the screen shows the
// whole window as a repaint of all of it would; only the parts that did not change are not
// painted again. A search that finds nothing changes a few small fields, and the dialog's result
// area with its scroll bars would cost several times the search itself.
void paintChangesNow(QWidget *widget);

}  // namespace ui
