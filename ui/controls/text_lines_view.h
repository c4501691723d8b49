// A read-only view of many text lines that lays out only the lines in sight.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>

namespace ui {

// Lines are never wrapped. Setting tens of thousands of lines costs a copy of the list and a
// look at their lengths; painting and hit-testing touch only the lines in view. The user selects
// with the mouse (press and drag, Shift+click) and the keyboard (arrows, Home, End, Page Up and
// Down, with Shift; Ctrl+A) and copies with Ctrl+C or Ctrl+Insert.
class TextLinesView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TextLinesView(QWidget *parent = nullptr);

  void setLines(QStringList lines);
  void clear();
  int lineCount() const { return int(m_lines.size()); }
  const QStringList &lines() const { return m_lines; }
  QString toPlainText() const { return m_lines.join(u'\n'); }

  QString selectedText() const;
  void selectAll();
  void copy() const;

  // The first line in view (the vertical scroll position).
  int firstVisibleLine() const;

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
  Position positionAt(QPoint point) const;
  Position clamped(Position p) const;
  void moveCursor(Position to, bool extend);
  void ensureCursorVisible();
  bool hasSelection() const { return m_anchor != m_cursor; }
  bool moveByKey(int key, Qt::KeyboardModifiers modifiers);

  QStringList m_lines;
  int m_widest = 0;  // in pixels, of the lines measured so far
  Position m_anchor;
  Position m_cursor;
};

}  // namespace ui
