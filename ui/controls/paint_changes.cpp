#include "ui/controls/paint_changes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace ui {

// A change marks its part of the window and asks the window for one update event, which paints
// and shows every marked part. A widget being shown marks its part only when an event of its own
// arrives, so those events are delivered first: each just marks a part.
void paintChangesNow(QWidget *widget) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
  QCoreApplication::sendPostedEvents(widget->window(), QEvent::UpdateRequest);
}

}  // namespace ui
