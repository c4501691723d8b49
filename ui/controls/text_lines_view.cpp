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

}  // namespace

TextLinesView::TextLinesView(QWidget *parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  updateScrollBars();
}

void TextLinesView::setLines(QStringList lines) {
  m_lines = std::move(lines);
  m_anchor = m_cursor = {};
  measureWidestLines();
  updateScrollBars();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
}

void TextLinesView::appendLines(const QStringList &lines) {
  if (lines.isEmpty()) return;
  m_lines.append(lines);
  // The longest of the new lines stands for them; a wider one widens the range when painted.
  const auto longest = std::max_element(lines.begin(), lines.end(),
                                        [](const QString &a, const QString &b) { return a.size() < b.size(); });
  m_widest = std::max(m_widest, textWidth(*longest));
  updateScrollBars();
  viewport()->update();
}

void TextLinesView::clear() { setLines({}); }

int TextLinesView::firstVisibleLine() const { return verticalScrollBar()->value(); }

QString TextLinesView::selectedText() const {
  const auto [from, to] = std::minmax(m_anchor, m_cursor);
  if (from == to) return {};
  if (from.line == to.line) return m_lines[from.line].mid(from.column, to.column - from.column);
  QStringList parts{m_lines[from.line].mid(from.column)};
  for (int line = from.line + 1; line < to.line; ++line) parts << m_lines[line];
  parts << m_lines[to.line].left(to.column);
  return parts.join(u'\n');
}

void TextLinesView::selectAll() {
  if (m_lines.isEmpty()) return;
  m_anchor = {};
  m_cursor = {lineCount() - 1, int(m_lines.back().size())};
  viewport()->update();
}

void TextLinesView::copy() const {
  if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

int TextLinesView::lineHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

int TextLinesView::visibleLineCount() const { return std::max(1, viewport()->height() / lineHeight()); }

int TextLinesView::textWidth(const QString &text) const { return fontMetrics().horizontalAdvance(text); }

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

void TextLinesView::measureWidestLines() {
  std::vector<std::pair<qsizetype, int>> lengths;
  lengths.reserve(m_lines.size());
  for (int i = 0; i < lineCount(); ++i) lengths.emplace_back(m_lines[i].size(), i);
  const std::size_t measured = std::min(kMeasuredLines, lengths.size());
  std::partial_sort(lengths.begin(), lengths.begin() + std::ptrdiff_t(measured), lengths.end(), std::greater<>());
  m_widest = 0;
  for (std::size_t i = 0; i < measured; ++i) m_widest = std::max(m_widest, textWidth(m_lines[lengths[i].second]));
}

void TextLinesView::paintEvent(QPaintEvent *) {
  QPainter painter(viewport());
  const QFontMetrics metrics = fontMetrics();
  const int height = lineHeight();
  const int first = firstVisibleLine();
  const int last = std::min(lineCount(), first + visibleLineCount() + 1);
  const int left = kMargin - horizontalScrollBar()->value();
  const auto [from, to] = std::minmax(m_anchor, m_cursor);
  const QPalette &colours = palette();
  int widest = m_widest;
  for (int line = first; line < last; ++line) {
    const QString &text = m_lines[line];
    const int top = (line - first) * height;
    const int baseline = top + metrics.ascent();
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(left, baseline, text);
    widest = std::max(widest, textWidth(text));
    if (from == to || line < from.line || line > to.line) continue;
    // The selected part: highlighted background, the text over it in the highlight's colour.
    const int startX = line == from.line ? textWidth(text.left(from.column)) : 0;
    const int endX = line == to.line ? textWidth(text.left(to.column)) : textWidth(text) + metrics.averageCharWidth();
    const QRect selected(left + startX, top, endX - startX, height);
    painter.fillRect(selected, colours.brush(QPalette::Highlight));
    painter.save();
    painter.setClipRect(selected);
    painter.setPen(colours.color(QPalette::HighlightedText));
    painter.drawText(left, baseline, text);
    painter.restore();
  }
  if (hasFocus() && m_cursor.line >= first && m_cursor.line < last && !m_lines.isEmpty()) {
    const int x = left + textWidth(m_lines[m_cursor.line].left(m_cursor.column));
    const int top = (m_cursor.line - first) * height;
    painter.setPen(colours.color(QPalette::Text));
    painter.drawLine(x, top, x, top + height - 1);
  }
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

TextLinesView::Position TextLinesView::clamped(Position p) const {
  if (m_lines.isEmpty()) return {};
  p.line = std::clamp(p.line, 0, lineCount() - 1);
  p.column = std::clamp(p.column, 0, int(m_lines[p.line].size()));
  return p;
}

TextLinesView::Position TextLinesView::positionAt(QPoint point) const {
  if (m_lines.isEmpty()) return {};
  const int line = std::clamp(firstVisibleLine() + point.y() / lineHeight(), 0, lineCount() - 1);
  const QString &text = m_lines[line];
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
  if (low > 0 && x - textWidth(text.left(low - 1)) < textWidth(text.left(low)) - x) --low;
  return {line, low};
}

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
  if (m_lines.isEmpty()) return;
  QScrollBar *horizontal = horizontalScrollBar();
  const int x = textWidth(m_lines[m_cursor.line].left(m_cursor.column));
  if (x < horizontal->value()) horizontal->setValue(x);
  if (x + 2 * kMargin > horizontal->value() + viewport()->width())
    horizontal->setValue(x + 2 * kMargin - viewport()->width());
}

bool TextLinesView::moveByKey(int key, Qt::KeyboardModifiers modifiers) {
  if (m_lines.isEmpty()) return false;
  const bool control = modifiers & Qt::ControlModifier;
  Position p = m_cursor;
  const auto lineLength = [this](int line) { return int(m_lines[line].size()); };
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
  if (!moveByKey(event->key(), event->modifiers())) event->ignore();
}

void TextLinesView::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  moveCursor(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void TextLinesView::mouseMoveEvent(QMouseEvent *event) {
  if (!(event->buttons() & Qt::LeftButton)) return QAbstractScrollArea::mouseMoveEvent(event);
  moveCursor(positionAt(event->position().toPoint()), true);
}

}  // namespace ui
