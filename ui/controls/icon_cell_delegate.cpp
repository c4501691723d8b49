#include "ui/controls/icon_cell_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QStringList>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>

namespace ui {
namespace {

constexpr int kCellMargin = 3;  // from the cell's edges to the picture and to the caption box
constexpr int kPictureGap = 3;  // between the picture and the caption box
constexpr int kTextPadX = 2;    // inside the caption box, so the highlight does not hug the text
constexpr int kTextPadY = 1;
constexpr int kBesideMargin = 2;  // small icons and list: from the cell's sides to its contents
constexpr int kBesideGap = 4;     // between a small picture and its caption
constexpr int kCaptionLines = 2;
constexpr int kMinCellWidth = 80;
constexpr int kCellChars = 12;  // average characters a caption line has room for

using Placement = IconCellDelegate::Placement;

// Where the parts of one cell go, in the coordinates the cell's rectangle is given in.
struct IconCellLayout {
  QRect picture;
  QRect captionBox;   // the highlighted area behind the caption; empty for an empty caption
  QStringList lines;  // the caption as drawn, each line shortened with an ellipsis where needed
  int lineSpacing = 0;
};

int lineStep(const QFontMetrics &metrics) { return std::max(metrics.lineSpacing(), metrics.height()); }

QString withoutTrailingSpaces(QString text) {
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  return text;
}

// Breaks between words where it can and inside a word that is wider than a line, like the
// desktop's own icon captions; what does not fit into the last line is cut off with an ellipsis.
QStringList captionLines(const QString &caption, const QFont &font, int width) {
  QStringList lines;
  if (caption.isEmpty() || width <= 0) return lines;
  QTextLayout layout(caption, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines.size() == kCaptionLines - 1) {
      const QString rest = withoutTrailingSpaces(caption.mid(line.textStart()));
      lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
      break;
    }
    lines << withoutTrailingSpaces(caption.mid(line.textStart(), line.textLength()));
  }
  layout.endLayout();
  return lines;
}

int widestLine(const QStringList &lines, const QFontMetrics &metrics) {
  int widest = 0;
  for (const QString &line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

// Large icons: the picture centred at the top, the caption centred right below it.
IconCellLayout layOutAbove(const QRect &cell, const QFont &font, int pictureSize, const QString &caption) {
  const QFontMetrics metrics(font);
  IconCellLayout layout;
  layout.lineSpacing = lineStep(metrics);
  layout.picture =
      QRect(cell.left() + (cell.width() - pictureSize) / 2, cell.top() + kCellMargin, pictureSize, pictureSize);
  const int textWidth = cell.width() - 2 * (kCellMargin + kTextPadX);
  layout.lines = captionLines(caption, font, textWidth);
  if (layout.lines.isEmpty()) return layout;
  const int boxWidth = std::min(widestLine(layout.lines, metrics), textWidth) + 2 * kTextPadX;
  const int boxHeight = int(layout.lines.size()) * layout.lineSpacing + 2 * kTextPadY;
  layout.captionBox = QRect(cell.left() + (cell.width() - boxWidth) / 2, layout.picture.bottom() + 1 + kPictureGap,
                            boxWidth, boxHeight);
  return layout;
}

// Small icons and list: the picture at the left, the caption in one line beside it, both
// centred in the cell's height.
IconCellLayout layOutBeside(const QRect &cell, const QFont &font, int pictureSize, const QString &caption) {
  const QFontMetrics metrics(font);
  IconCellLayout layout;
  layout.lineSpacing = lineStep(metrics);
  layout.picture =
      QRect(cell.left() + kBesideMargin, cell.top() + (cell.height() - pictureSize) / 2, pictureSize, pictureSize);
  const int textLeft = layout.picture.right() + 1 + kBesideGap + kTextPadX;
  const int textWidth = cell.right() - kBesideMargin - kTextPadX - textLeft + 1;
  if (caption.isEmpty() || textWidth <= 0) return layout;
  layout.lines << metrics.elidedText(caption, Qt::ElideRight, textWidth);
  const int boxWidth = std::min(widestLine(layout.lines, metrics), textWidth) + 2 * kTextPadX;
  const int boxHeight = std::min(layout.lineSpacing + 2 * kTextPadY, cell.height());
  layout.captionBox = QRect(textLeft - kTextPadX, cell.top() + (cell.height() - boxHeight) / 2, boxWidth, boxHeight);
  return layout;
}

QPalette::ColorGroup colorGroup(QStyle::State state) {
  if (!(state & QStyle::State_Enabled)) return QPalette::Disabled;
  return (state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
}

}  // namespace

QSize IconCellDelegate::largeCellSize(const QFont &font, int pictureSize) {
  const QFontMetrics metrics(font);
  const int width = std::max(kMinCellWidth, metrics.averageCharWidth() * kCellChars);
  const int height =
      kCellMargin + pictureSize + kPictureGap + kCaptionLines * lineStep(metrics) + 2 * kTextPadY + kCellMargin;
  return {width, height};
}

void IconCellDelegate::setCell(QSize size, Placement placement) {
  m_cellSize = size;
  m_placement = placement;
}

QSize IconCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
  return m_cellSize.isValid() ? m_cellSize : QStyledItemDelegate::sizeHint(option, index);
}

// A selected row shows its caption on the highlight and its picture tinted, as the desktop marks
// a selected icon; the keyboard's current row has the style's focus frame around the caption.
void IconCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
  if (!m_cellSize.isValid()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  QStyle *style = item.widget ? item.widget->style() : QApplication::style();
  const int pictureSize = item.decorationSize.height();
  const IconCellLayout cell = m_placement == Placement::PictureAbove
                                  ? layOutAbove(item.rect, item.font, pictureSize, item.text)
                                  : layOutBeside(item.rect, item.font, pictureSize, item.text);
  const bool enabled = item.state & QStyle::State_Enabled;
  const bool selected = item.state & QStyle::State_Selected;
  const QPalette::ColorGroup group = colorGroup(item.state);

  painter->save();
  painter->setClipRect(item.rect);
  if (!item.icon.isNull()) {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap picture =
        item.icon.pixmap(QSize(pictureSize, pictureSize), ratio, enabled ? QIcon::Normal : QIcon::Disabled);
    if (selected) picture = style->generatedIconPixmap(QIcon::Selected, picture, &item);
    painter->drawPixmap(cell.picture, picture);
  }
  if (!cell.captionBox.isEmpty()) {
    if (selected) painter->fillRect(cell.captionBox, item.palette.brush(group, QPalette::Highlight));
    painter->setFont(item.font);
    painter->setPen(item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    QRect line(cell.captionBox.left(), cell.captionBox.top() + kTextPadY, cell.captionBox.width(), cell.lineSpacing);
    const Qt::Alignment alignment = m_placement == Placement::PictureAbove ? Qt::AlignHCenter : Qt::AlignLeft;
    for (const QString &text : cell.lines) {
      painter->drawText(line.adjusted(kTextPadX, 0, -kTextPadX, 0), alignment | Qt::AlignTop | Qt::TextSingleLine,
                        text);
      line.translate(0, cell.lineSpacing);
    }
    if (item.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(item);
      focus.rect = cell.captionBox;
      focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
      focus.backgroundColor = item.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
      style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, item.widget);
    }
  }
  painter->restore();
}

}  // namespace ui
