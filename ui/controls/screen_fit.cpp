#include "ui/controls/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ui {

QRect clientInside(const QRect &client, const QMargins &frame, const QRect &room, const QSize &minimum) {
  const QSize roomForClient = room.marginsRemoved(frame).size();
  const QSize size = client.size().boundedTo(roomForClient).expandedTo(minimum);
  QRect outer = QRect(client.topLeft(), size).marginsAdded(frame);
  // Right and bottom first: a frame larger than the room then keeps its top left in sight.
  if (outer.right() > room.right()) outer.moveRight(room.right());
  if (outer.bottom() > room.bottom()) outer.moveBottom(room.bottom());
  if (outer.left() < room.left()) outer.moveLeft(room.left());
  if (outer.top() < room.top()) outer.moveTop(room.top());
  return outer.marginsRemoved(frame);
}

namespace {

// The frame a window manager draws: the one of a window it has framed already, else a guess
// a little larger than a usual title bar and border.
QMargins knownFrame(const QWidget *window) {
  const auto frameOf = [](const QWidget *w) {
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
  };
  if (window->isVisible() && frameOf(window) != QMargins()) return frameOf(window);
  for (const QWidget *other : QApplication::topLevelWidgets())
    if (other != window && other->isVisible() && frameOf(other) != QMargins()) return frameOf(other);
  return QMargins(6, 32, 6, 6);
}

bool framed(const QWidget *window) { return window->frameGeometry() != window->geometry(); }

void fit(QWidget *window) {
  const QScreen *screen = window->screen();
  if (screen == nullptr) return;
  const QMargins frame = knownFrame(window);
  const QRect client = clientInside(QRect(window->pos() + QPoint(frame.left(), frame.top()), window->size()), frame,
                                    screen->availableGeometry(), window->minimumSize());
  if (client.size() != window->size()) window->resize(client.size());
  // A top-level window's place is its frame's; one that fits keeps the place it was given.
  const QPoint outer = client.topLeft() - QPoint(frame.left(), frame.top());
  if (outer != window->pos()) window->move(outer);
}

// Fits a window as it is shown and, once, when its frame first shows after that.
class ScreenFitter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (!watched->isWidgetType()) return false;
    auto *widget = static_cast<QWidget *>(watched);
    // Dialogs only: the main window's size and place are the user's, kept in the settings file.
    if (!widget->isWindow() || widget->windowType() != Qt::Dialog) return false;
    const char *const kAwaitingFrame = "diskartaAwaitingFrame";
    if (event->type() == QEvent::Show) {
      fit(widget);
      widget->setProperty(kAwaitingFrame, !framed(widget));
    } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
               widget->property(kAwaitingFrame).toBool() && framed(widget)) {
      widget->setProperty(kAwaitingFrame, false);
      fit(widget);
    }
    return false;
  }
};

}  // namespace

void keepWindowsOnScreen() {
  static QPointer<ScreenFitter> fitter;
  if (fitter) return;
  fitter = new ScreenFitter(qApp);
  qApp->installEventFilter(fitter);
}

}  // namespace ui
