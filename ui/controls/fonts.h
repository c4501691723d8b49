// The design's type face, mapped onto the desktop where that face is missing.
#pragma once

#include <QFont>

namespace ui {

// "MS Sans Serif" at a character height in pixels, regular or bold. Where that family is not
// installed (nearly every Linux desktop), the desktop's default sans-serif family at the same
// pixel height and weight takes its place, so the windows keep their designed proportions.
QFont designFont(int pixelHeight, bool bold = false);

}  // namespace ui
