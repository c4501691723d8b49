#include "ui/controls/size_grip_corner.h"

#include <QAbstractScrollArea>
#include <QSizeGrip>

namespace ui {

void putSizeGripInCorner(QAbstractScrollArea *area) {
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The grip resizes the window it lies in, from the corner it is in.
  area->setCornerWidget(new QSizeGrip(area));
}

}  // namespace ui
