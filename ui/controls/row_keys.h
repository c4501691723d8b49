// Home and End in a list of whole rows: the first and the last row.
#pragma once

class QAbstractItemView;

namespace ui {

// Home and End (with Shift or Ctrl too) make the first or the last row of `view` the current
// and selected one and bring it into sight, keeping the sideways scrolling. A table view would
// otherwise move to the first or the last column of its row and scroll sideways to it.
void moveByRowsOnHomeEnd(QAbstractItemView *view);

}  // namespace ui
