/*
 * Keeps a clamped integer position in step with the free text of a line edit. Arrow clicks and
 * Up/Down keys, whether from the field through the event filter or from the spinner itself, end in
 * stepBy. It reads the field, moves the position and writes it back as grouped text. Reading and
 * writing both use the default locale, so the text written can be read again.
 */
#include "ui/controls/up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

#include <algorithm>

namespace ui {

namespace {

// A group separator that is a kind of blank (Czech, French and others use a no-break space or a
// narrow one) cannot be typed on most keyboards; the plain blank stands in for it.
bool isBlankSeparator(const QString &separator) {
  return separator == QChar(0x00A0) || separator == QChar(0x202F) || separator == QChar(' ');
}

QToolButton *makeArrow(QWidget *parent, Qt::ArrowType arrow) {
  auto *button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setAutoRepeat(true);  // holding an arrow keeps stepping, as a spinner does
  // A click on an arrow leaves the keyboard focus where it was, such as in the field.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

// Separators are skipped wherever they stand, so with a comma as separator "1,2,3" reads as 123. A
// sign counts as other text and gives nothing.
std::optional<int> parseGroupedNumber(const QString &text, int minimum, int maximum, const QLocale &locale) {
  const QString separator = locale.groupSeparator();
  const bool blankSeparator = isBlankSeparator(separator);
  long long value = 0;
  bool anyDigit = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!separator.isEmpty() && QStringView(text).mid(i).startsWith(separator)) {
      i += separator.size() - 1;
      continue;
    }
    const QChar c = text.at(i);
    if (blankSeparator && isBlankSeparator(QString(c))) continue;
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
    // With a maximum of 100, "1000" is refused at its fourth digit.
    if (value > maximum) return std::nullopt;  // also keeps a long run of digits from overflowing
    anyDigit = true;
  }
  if (!anyDigit || value < minimum) return std::nullopt;
  return static_cast<int>(value);
}

QString formatGrouped(int value, const QLocale &locale) {
  QLocale grouping = locale;
  // The C locale leaves groups out by default; the spinner always writes them.
  grouping.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return grouping.toString(value);
}

UpDown::UpDown(QLineEdit *associate, QWidget *parent)
    : QWidget(parent),
      m_associate(associate),
      m_up(makeArrow(this, Qt::UpArrow)),
      m_down(makeArrow(this, Qt::DownArrow)) {
  setFocusPolicy(Qt::TabFocus);
  connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
  connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
  m_associate->installEventFilter(this);
}

// The minimum must not exceed the maximum, as std::clamp requires. The field's text is left alone.
void UpDown::setRange(int minimum, int maximum) {
  m_minimum = minimum;
  m_maximum = maximum;
  m_position = std::clamp(m_position, m_minimum, m_maximum);
}

// A valid number still in the field replaces this position at the next position() or step.
void UpDown::setPosition(int position) { m_position = std::clamp(position, m_minimum, m_maximum); }

int UpDown::position() {
  takeTypedNumber();
  return m_position;
}

void UpDown::stepBy(int steps) {
  // Read before moving, or the number just typed would be overwritten unread by setText below.
  takeTypedNumber();
  // Computed in long long so that a step near the ends of int cannot overflow before the clamp.
  // From 95 with an increment of 10 and a maximum of 100, one step gives 105 and then 100.
  const long long moved = static_cast<long long>(m_position) + static_cast<long long>(steps) * m_increment;
  m_position = static_cast<int>(std::clamp<long long>(moved, m_minimum, m_maximum));
  m_associate->setText(formatGrouped(m_position, QLocale()));
}

void UpDown::takeTypedNumber() {
  if (const std::optional<int> typed = parseGroupedNumber(m_associate->text(), m_minimum, m_maximum, QLocale()))
    m_position = *typed;
}

bool UpDown::stepKey(QKeyEvent *event) {
  if (event->key() == Qt::Key_Up) {
    stepBy(1);
    return true;
  }
  if (event->key() == Qt::Key_Down) {
    stepBy(-1);
    return true;
  }
  return false;
}

bool UpDown::eventFilter(QObject *watched, QEvent *event) {
  // Up and Down are consumed here; other keys return false and reach the field as usual.
  if (watched == m_associate && event->type() == QEvent::KeyPress) return stepKey(static_cast<QKeyEvent *>(event));
  return QWidget::eventFilter(watched, event);
}

void UpDown::keyPressEvent(QKeyEvent *event) {
  if (!stepKey(event)) QWidget::keyPressEvent(event);
}

void UpDown::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  const int upper = height() / 2;
  m_up->setGeometry(0, 0, width(), upper);
  // The lower arrow takes the odd pixel: a height of 21 splits into 10 and 11.
  m_down->setGeometry(0, upper, width(), height() - upper);
}

}  // namespace ui
