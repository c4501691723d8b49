/*
 * Draws text lines fetched by index from a shared source, and turns mouse and key events into a
 * cursor and a selection over them. The vertical scroll bar counts lines and the horizontal one
 * pixels, and painting, hit-testing and scrolling read their values as the view's offset. Mouse
 * and key moves meet in moveCursor, which clamps the target, moves or keeps the anchor, scrolls
 * and repaints. m_count is a snapshot of the source's line count, so lines the source gains stay
 * out of use until linesAdded. After m_count, m_widest or the viewport's size changes,
 * updateScrollBars has to run to bring the ranges into line.
 */
#include "ui/controls/text_lines_view.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <utility>
#include <vector>

namespace ui {
namespace {

constexpr int kMargin = 4;  // pixels left of the text, as a text field leaves
// The horizontal range is first set from the widths of the lines with the most characters;
// a wider one found while painting widens it.
constexpr std::size_t kMeasuredLines = 64;

// Lines given whole.
class StringListSource : public TextLineSource {
 public:
  explicit StringListSource(QStringList lines) : m_lines(std::move(lines)) {}
  int lineCount() const override { return int(m_lines.size()); }
  QString line(int index) const override { return m_lines[index]; }
  qsizetype lineLength(int index) const override { return m_lines[index].size(); }

 private:
  QStringList m_lines;
};

}  // namespace

// Starts with an empty source rather than a null one, because the other methods call m_source
// without testing it.
TextLinesView::TextLinesView(QWidget *parent)
    : QAbstractScrollArea(parent), m_source(std::make_shared<StringListSource>(QStringList())) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  // paintEvent draws only text, highlight and cursor, and relies on this fill to clear what was
  // there before.
  viewport()->setAutoFillBackground(true);
  updateScrollBars();
}

void TextLinesView::setLines(QStringList lines) { setSource(std::make_shared<StringListSource>(std::move(lines))); }

// The source must not be null, as it is asked for its line count at once. The count comes first
// because measuring and the scroll ranges depend on it. Anchor and cursor are reset since they
// index the old lines and could lie beyond the end of the new ones.
void TextLinesView::setSource(std::shared_ptr<const TextLineSource> source) {
  m_source = std::move(source);
  m_count = m_source->lineCount();
  m_anchor = m_cursor = {};
  measureWidestLines();
  updateScrollBars();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
}

// Lines already shown are taken to be unchanged: only the new ones are measured, and m_widest can
// only grow here. A call that finds no more lines than before does nothing.
void TextLinesView::linesAdded(int firstNew) {
  const int count = m_source->lineCount();
  if (count <= m_count) return;
  m_count = count;
  widenForLongest(firstNew, count);
  updateScrollBars();
  viewport()->update();
}

// The longest of the lines from..to-1 (the first of equally long ones) stands for them; a wider
// one widens the range when painted. A line whose bound is no more than the longest so far is
// passed over without its length.
void TextLinesView::widenForLongest(int from, int to) {
  int longest = -1;
  qsizetype longestLength = -1;
  for (int i = from; i < to; ++i) {
    if (m_source->lineLengthBound(i) <= longestLength) continue;
    const qsizetype length = lineLength(i);
    if (length > longestLength) {
      longest = i;
      longestLength = length;
    }
  }
  // Only this one line is made and measured in pixels. The index is still -1 when the range was
  // empty, while the starting length of -1 lets even an empty line be chosen.
  if (longest >= 0) m_widest = std::max(m_widest, lineWidth(longest));
}

void TextLinesView::clear() { setLines({}); }

QStringList TextLinesView::lines() const {
  QStringList all;
  all.reserve(m_count);
  for (int i = 0; i < m_count; ++i) all << line(i);
  return all;
}

int TextLinesView::firstVisibleLine() const { return verticalScrollBar()->value(); }

QString TextLinesView::selectedText() const {
  const auto [from, to] = std::minmax(m_anchor, m_cursor);
  if (from == to) return {};
  if (from.line == to.line) return line(from.line).mid(from.column, to.column - from.column);
  QStringList parts{line(from.line).mid(from.column)};
  for (int at = from.line + 1; at < to.line; ++at) parts << line(at);
  parts << line(to.line).left(to.column);
  return parts.join(u'\n');
}

// Sets the ends directly instead of through moveCursor, so the view does not scroll to the last
// line. An empty view returns early, as its last line would have index -1.
void TextLinesView::selectAll() {
  if (m_count == 0) return;
  m_anchor = {};
  m_cursor = {lineCount() - 1, int(lineLength(lineCount() - 1))};
  viewport()->update();
}

void TextLinesView::copy() const {
  if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

// Never below 1, because visibleLineCount and positionAt divide by it.
int TextLinesView::lineHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

int TextLinesView::visibleLineCount() const { return std::max(1, viewport()->height() / lineHeight()); }

// Cursor, highlight, hit-testing and horizontal scrolling all place a column at the width of the
// text before it, measured here, so they agree with one another.
int TextLinesView::textWidth(const QString &text) const { return fontMetrics().horizontalAdvance(text); }

// The largest vertical value puts the last line at the bottom of a full page: with 100 lines and
// 30 that fit, the range is 0 to 70. The horizontal range leaves a margin on both sides of the
// widest line: 500 pixels of text in a 300 pixel viewport give 500 + 8 - 300 = 208.
void TextLinesView::updateScrollBars() {
  const int visible = visibleLineCount();
  verticalScrollBar()->setRange(0, std::max(0, lineCount() - visible));
  verticalScrollBar()->setPageStep(visible);
  verticalScrollBar()->setSingleStep(1);
  const int width = viewport()->width();
  horizontalScrollBar()->setRange(0, std::max(0, m_widest + 2 * kMargin - width));
  horizontalScrollBar()->setPageStep(width);
  horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
}

// The kMeasuredLines lines with the most characters (of equal ones, the later) are measured. The
// lines are visited from the largest bound of their length down, and the visit ends once no bound
// left can beat the lines kept: most lengths are never told, let alone lines made.
void TextLinesView::measureWidestLines() {
  using Length = std::pair<qsizetype, int>;  // characters and line, compared in this order
  std::vector<Length> bounds;
  bounds.reserve(std::size_t(m_count));
  for (int i = 0; i < lineCount(); ++i) bounds.emplace_back(m_source->lineLengthBound(i), i);
  std::make_heap(bounds.begin(), bounds.end());
  std::vector<Length> longest;  // a heap whose top is the shortest kept
  while (!bounds.empty()) {
    if (longest.size() == kMeasuredLines && bounds.front() < longest.front()) break;
    std::pop_heap(bounds.begin(), bounds.end());
    const int line = bounds.back().second;
    bounds.pop_back();
    longest.emplace_back(lineLength(line), line);
    std::push_heap(longest.begin(), longest.end(), std::greater<>());
    if (longest.size() > kMeasuredLines) {
      std::pop_heap(longest.begin(), longest.end(), std::greater<>());
      longest.pop_back();
    }
  }
  // Starts again from zero, so a new source or a smaller font can also narrow the range.
  m_widest = 0;
  for (const Length &kept : longest) m_widest = std::max(m_widest, lineWidth(kept.second));
}

void TextLinesView::paintEvent(QPaintEvent *) {
  QPainter painter(viewport());
  const QFontMetrics metrics = fontMetrics();
  const int height = lineHeight();
  const int first = firstVisibleLine();
  // linesInView counts the line cut by the lower edge, so that one is painted too.
  const int last = std::min(lineCount(), first + linesInView());
  const int left = kMargin - horizontalScrollBar()->value();
  const auto [from, to] = std::minmax(m_anchor, m_cursor);
  const QPalette &colours = palette();
  int widest = m_widest;
  for (int line = first; line < last; ++line) {
    const QString text = this->line(line);
    const int top = (line - first) * height;
    const int baseline = top + metrics.ascent();
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(left, baseline, text);
    widest = std::max(widest, textWidth(text));
    if (from == to || line < from.line || line > to.line) continue;
    // The selected part: highlighted background, the text over it in the highlight's colour.
    const int startX = line == from.line ? textWidth(text.left(from.column)) : 0;
    // A line whose selection runs on to the next is highlighted one average character past its
    // text, which also makes a selected empty line visible.
    const int endX = line == to.line ? textWidth(text.left(to.column)) : textWidth(text) + metrics.averageCharWidth();
    const QRect selected(left + startX, top, endX - startX, height);
    painter.fillRect(selected, colours.brush(QPalette::Highlight));
    painter.save();
    painter.setClipRect(selected);
    painter.setPen(colours.color(QPalette::HighlightedText));
    // The whole line is drawn again at the same origin and clipped to the selection, so the
    // characters stay exactly where the first drawing put them.
    painter.drawText(left, baseline, text);
    painter.restore();
  }
  if (hasFocus() && m_cursor.line >= first && m_cursor.line < last && m_count > 0) {
    const int x = left + textWidth(line(m_cursor.line).left(m_cursor.column));
    const int top = (m_cursor.line - first) * height;
    painter.setPen(colours.color(QPalette::Text));
    painter.drawLine(x, top, x, top + height - 1);
  }
  // The range is widened only after the drawing, which used the horizontal offset read at the
  // start.
  if (widest > m_widest) {
    m_widest = widest;
    updateScrollBars();
  }
}

void TextLinesView::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
}

void TextLinesView::changeEvent(QEvent *event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  // Widths in pixels belong to the old font, and the line height, and with it the number of lines
  // that fit, may have changed as well.
  measureWidestLines();
  updateScrollBars();
}

// The cursor is drawn only while the view has the focus.
void TextLinesView::focusInEvent(QFocusEvent *event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void TextLinesView::focusOutEvent(QFocusEvent *event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

// The line is clamped first because its length limits the column. A column equal to the length is
// valid and means the end of the line. Going from column 40 to a line of 12 characters gives
// column 12, and the 40 is not remembered for later lines.
TextLinesView::Position TextLinesView::clamped(Position p) const {
  if (m_count == 0) return {};
  p.line = std::clamp(p.line, 0, lineCount() - 1);
  p.column = std::clamp(p.column, 0, int(lineLength(p.line)));
  return p;
}

// A point outside the viewport is accepted: a drag far enough above or below it gives a line out
// of sight, and moveCursor then scrolls there.
TextLinesView::Position TextLinesView::positionAt(QPoint point) const {
  if (m_count == 0) return {};
  const int line = std::clamp(firstVisibleLine() + point.y() / lineHeight(), 0, lineCount() - 1);
  const QString text = this->line(line);
  const int x = point.x() - kMargin + horizontalScrollBar()->value();
  // The first column whose left edge lies at or right of x, then the nearer of it and the one
  // before it.
  int low = 0, high = int(text.size());
  while (low < high) {
    const int middle = (low + high) / 2;
    if (textWidth(text.left(middle)) < x)
      low = middle + 1;
    else
      high = middle;
  }
  // With column edges at 0, 8, 16 and 24 and x = 11, the search stops at column 2; 11 - 8 = 3 is
  // less than 16 - 11 = 5, so column 1 is taken. A tie keeps the right-hand column.
  if (low > 0 && x - textWidth(text.left(low - 1)) < textWidth(text.left(low)) - x) --low;
  return {line, low};
}

// Without extend the anchor follows the cursor, which drops the selection; with it the anchor
// stays as the fixed end.
void TextLinesView::moveCursor(Position to, bool extend) {
  m_cursor = clamped(to);
  if (!extend) m_anchor = m_cursor;
  ensureCursorVisible();
  viewport()->update();
}

void TextLinesView::ensureCursorVisible() {
  QScrollBar *vertical = verticalScrollBar();
  if (m_cursor.line < vertical->value()) vertical->setValue(m_cursor.line);
  if (m_cursor.line >= vertical->value() + visibleLineCount())
    vertical->setValue(m_cursor.line - visibleLineCount() + 1);
  if (m_count == 0) return;
  QScrollBar *horizontal = horizontalScrollBar();
  const int x = textWidth(line(m_cursor.line).left(m_cursor.column));
  if (x < horizontal->value()) horizontal->setValue(x);
  if (x + 2 * kMargin > horizontal->value() + viewport()->width())
    horizontal->setValue(x + 2 * kMargin - viewport()->width());
}

bool TextLinesView::moveByKey(int key, Qt::KeyboardModifiers modifiers) {
  if (m_count == 0) return false;
  const bool control = modifiers & Qt::ControlModifier;
  Position p = m_cursor;
  const auto lineLength = [this](int line) { return int(this->lineLength(line)); };
  switch (key) {
    case Qt::Key_Left:
      if (p.column > 0)
        --p.column;
      else if (p.line > 0)
        p = {p.line - 1, lineLength(p.line - 1)};
      break;
    case Qt::Key_Right:
      if (p.column < lineLength(p.line))
        ++p.column;
      else if (p.line + 1 < lineCount())
        p = {p.line + 1, 0};
      break;
    case Qt::Key_Up:
      --p.line;
      break;
    case Qt::Key_Down:
      ++p.line;
      break;
    case Qt::Key_PageUp:
      p.line -= visibleLineCount();
      break;
    case Qt::Key_PageDown:
      p.line += visibleLineCount();
      break;
    case Qt::Key_Home:
      p = control ? Position{} : Position{p.line, 0};
      break;
    case Qt::Key_End:
      p = control ? Position{lineCount() - 1, lineLength(lineCount() - 1)} : Position{p.line, lineLength(p.line)};
      break;
    default:
      return false;
  }
  moveCursor(p, modifiers & Qt::ShiftModifier);
  return true;
}

void TextLinesView::keyPressEvent(QKeyEvent *event) {
  if (event->matches(QKeySequence::SelectAll)) return selectAll();
  if (event->matches(QKeySequence::Copy) ||
      (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier))
    return copy();
  // A key that moves nothing is ignored so that the parent widget can handle it.
  if (!moveByKey(event->key(), event->modifiers())) event->ignore();
}

void TextLinesView::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  // A plain press sets both ends of the selection here, and the moves that follow with the button
  // held extend from that anchor.
  moveCursor(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void TextLinesView::mouseMoveEvent(QMouseEvent *event) {
  if (!(event->buttons() & Qt::LeftButton)) return QAbstractScrollArea::mouseMoveEvent(event);
  moveCursor(positionAt(event->position().toPoint()), true);
}

}  // namespace ui
