// How a row is drawn in the icon views: large icons, small icons and the list.
#pragma once

#include <QSize>
#include <QStyledItemDelegate>

class QFont;

namespace ui {

// Every cell of an icon view has one size, the view's grid size, given here: the view then lays
// out a large listing without measuring rows, and no caption is cut to the width of whichever
// row the view would measure. The cells are drawn here rather than by the style, which puts a
// large picture flush against the cell's top, centres the caption in the space left so that a
// one-line caption floats away from its picture, cannot break a long name inside a word, and
// highlights a whole small-icon cell instead of the caption. Without a cell size (the details
// view) rows are drawn the ordinary way.
class IconCellDelegate : public QStyledItemDelegate {
 public:
  enum class Placement { PictureAbove, PictureBeside };

  using QStyledItemDelegate::QStyledItemDelegate;

  // The large-icon cell for pictures of the given size and captions in the given font.
  static QSize largeCellSize(const QFont &font, int pictureSize);

  void setCell(QSize size, Placement placement);
  QSize cellSize() const { return m_cellSize; }

  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

 private:
  QSize m_cellSize;
  Placement m_placement = Placement::PictureBeside;
};

}  // namespace ui
