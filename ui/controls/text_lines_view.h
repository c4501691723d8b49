// A read-only view of many text lines that lays out only the lines in sight.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>

#include <memory>

namespace ui {

// The lines a TextLinesView shows. A line is asked for only when it is painted, hit or copied, so
// a source may keep its lines in any form and make the text of a line when it is asked for.
class TextLineSource {
 public:
  virtual ~TextLineSource() = default;
  virtual int lineCount() const = 0;
  virtual QString line(int index) const = 0;
  // The number of characters of line(index); a source may tell it without making the line.
  virtual qsizetype lineLength(int index) const { return line(index).size(); }
  // At least lineLength(index), where a source can tell that more cheaply still.
  virtual qsizetype lineLengthBound(int index) const { return lineLength(index); }
};

// Lines are never wrapped. Setting tens of thousands of lines costs a look at their lengths;
// painting and hit-testing make and touch only the lines in view. The user selects with the mouse
// (press and drag, Shift+click) and the keyboard (arrows, Home, End, Page Up and Down, with Shift;
// Ctrl+A) and copies with Ctrl+C or Ctrl+Insert.
class TextLinesView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TextLinesView(QWidget *parent = nullptr);

  void setLines(QStringList lines);
  // Shows the lines of `source`, from the top.
  void setSource(std::shared_ptr<const TextLineSource> source);
  // The source has grown by the lines from `firstNew` on: they are shown too, the scroll position
  // and the selection kept, for results that arrive while the user reads the first ones.
  void linesAdded(int firstNew);
  void clear();
  int lineCount() const { return m_count; }
  QString line(int index) const { return m_source->line(index); }
  QStringList lines() const;  // every line made: for tests and copying, not for painting
  QString toPlainText() const { return lines().join(u'\n'); }

  QString selectedText() const;
  void selectAll();
  void copy() const;

  // The first line in view (the vertical scroll position).
  int firstVisibleLine() const;
  // Lines that the view shows at once, the one cut by its lower edge included.
  int linesInView() const { return visibleLineCount() + 1; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void changeEvent(QEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

 private:
  struct Position {
    int line = 0;
    int column = 0;
    auto operator<=>(const Position &) const = default;
  };

  int lineHeight() const;
  int visibleLineCount() const;  // whole lines that fit the viewport, at least 1
  void updateScrollBars();
  void measureWidestLines();
  int textWidth(const QString &text) const;
  int lineWidth(int index) const { return textWidth(line(index)); }
  Position positionAt(QPoint point) const;
  Position clamped(Position p) const;
  void moveCursor(Position to, bool extend);
  void ensureCursorVisible();
  bool hasSelection() const { return m_anchor != m_cursor; }
  bool moveByKey(int key, Qt::KeyboardModifiers modifiers);

  qsizetype lineLength(int index) const { return m_source->lineLength(index); }
  void widenForLongest(int from, int to);

  std::shared_ptr<const TextLineSource> m_source;
  int m_count = 0;   // the lines of m_source shown
  int m_widest = 0;  // in pixels, of the lines measured so far
  Position m_anchor;
  Position m_cursor;
};

}  // namespace ui
