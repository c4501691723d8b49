// A window's size grip in the corner between a scroll area's two scroll bars.
#pragma once

class QAbstractScrollArea;

namespace ui {

// Shows both scroll bars of `area` always and puts a size grip for its window in the corner
// between them. A window's own grip, drawn over its bottom right corner, would cover the lower
// arrow of a vertical scroll bar that reaches there.
void putSizeGripInCorner(QAbstractScrollArea *area);

}  // namespace ui
