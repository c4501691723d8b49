// A spinner of up and down arrows bound to a text field, which holds its number as typed text.
#pragma once

#include <QWidget>

#include <optional>

class QLineEdit;
class QLocale;
class QToolButton;

namespace ui {

// The number a field's text stands for: a whole decimal number within [minimum, maximum] once the
// locale's digit-group separators are left out; nothing for any other text (letters, empty, out
// of range).
std::optional<int> parseGroupedNumber(const QString &text, int minimum, int maximum, const QLocale &locale);

// A number grouped by thousands with the locale's digit-group separator.
QString formatGrouped(int value, const QLocale &locale);

// Unlike a spin box, the field takes any text: the spinner's position changes only when the text
// is a valid number (read by position() and before every step), and text that is not one stays
// in the field as typed while the last accepted position stays in force. The arrows, and the
// Up/Down keys in the field or on the spinner, step by the increment without wrapping around and
// write the new position into the field. Numbers follow the default QLocale.
class UpDown : public QWidget {
  Q_OBJECT

 public:
  UpDown(QLineEdit *associate, QWidget *parent);

  void setRange(int minimum, int maximum);
  void setIncrement(int increment) { m_increment = increment; }
  // Sets the position without touching the field's text.
  void setPosition(int position);

  // The position, after taking a valid number from the field.
  int position();
  // Takes a valid number from the field, moves by steps increments within the range and writes
  // the new position into the field.
  void stepBy(int steps);

  QToolButton *upButton() const { return m_up; }
  QToolButton *downButton() const { return m_down; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void takeTypedNumber();
  bool stepKey(QKeyEvent *event);  // true when the key was Up or Down and has stepped

  QLineEdit *m_associate;  // non-owning: a sibling in the same window
  QToolButton *m_up;
  QToolButton *m_down;
  int m_minimum = 0;
  int m_maximum = 100;
  int m_increment = 1;
  int m_position = 0;
};

}  // namespace ui
