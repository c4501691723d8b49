// How wide a window must be for the window manager to show its whole title.
#pragma once

#include <QString>

namespace ui {

// The title in the desktop's font, bold as titles are, with room on both sides for three buttons
// of a title bar's height: managers centre the title and keep buttons (or the window's icon) on
// either side. (The platform's own "title font" is a generic stand-in, larger than any manager's,
// where no desktop is running.)
int windowWidthForTitle(const QString &title);

}  // namespace ui
