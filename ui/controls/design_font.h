// The design's type face, mapped onto the desktop where that face is missing.
#pragma once

#include <QFont>

namespace ui {

// "MS Sans Serif" at a character height in pixels, regular or bold. Where that family is not
// installed (nearly every Linux desktop), Liberation Sans takes its place, whose narrower widths
// fit the designed columns and label places; without it, the desktop's default sans-serif. The
// pixel height and weight stay those of the design.
QFont designFont(int pixelHeight, bool bold = false);

// Makes the family of designFont the application's: the message boxes, menus, tooltips and
// standard dialogs, which take the application's font rather than a window's, then show the
// same face as the windows, at the desktop's size.
void useDesignFamilyEverywhere();

}  // namespace ui
