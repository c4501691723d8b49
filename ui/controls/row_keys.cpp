/*
 * An event filter owned by the view takes Home and End key presses before the view does and moves
 * the current index by rows, letting other events through.
 */
#include "ui/controls/row_keys.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>

namespace ui {
namespace {

class HomeEndRows : public QObject {
 public:
  explicit HomeEndRows(QAbstractItemView *view) : QObject(view), m_view(view) {}

  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Home && key != Qt::Key_End) return false;
    const QAbstractItemModel *model = m_view->model();
    const QModelIndex root = m_view->rootIndex();
    const int rows = model == nullptr ? 0 : model->rowCount(root);
    // The key is consumed even without a model or rows, so the view's own handling does not run.
    if (rows == 0) return true;
    const QModelIndex current = m_view->currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    const QModelIndex target = model->index(key == Qt::Key_Home ? 0 : rows - 1, column, root);
    QScrollBar *sideways = m_view->horizontalScrollBar();
    // Read before the two calls below, since either may scroll sideways to the target's column.
    const int across = sideways->value();
    m_view->setCurrentIndex(target);
    m_view->scrollTo(target);
    sideways->setValue(across);
    return true;
  }

 private:
  QAbstractItemView *m_view;
};

}  // namespace

void moveByRowsOnHomeEnd(QAbstractItemView *view) { view->installEventFilter(new HomeEndRows(view)); }

}  // namespace ui
