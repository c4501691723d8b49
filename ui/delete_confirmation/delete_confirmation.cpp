#include "ui/delete_confirmation/delete_confirmation.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "ui/controls/design_font.h"
#include "ui/controls/title_width.h"

bool DeleteConfirmed = false;
TForm7 *Form7 = nullptr;

namespace {

QPushButton *makeButton(QWidget *parent, const char *objectName, const QString &caption, const QRect &place) {
  auto *button = new QPushButton(caption, parent);
  button->setObjectName(objectName);
  button->setGeometry(place);
  // A dialog's push buttons become default buttons unless told otherwise; here Enter must press
  // whichever button has the focus, never a fixed one.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

constexpr QSize kDesignedSize{201, 134};

}  // namespace

TForm7::TForm7(QWidget *parent) : QDialog(parent) {
  setObjectName("Form7");
  setWindowTitle(QStringLiteral("Opravdu smazat ?"));
  setFont(ui::designFont(11));
  const int width = std::max(kDesignedSize.width(), ui::windowWidthForTitle(windowTitle()));
  resize(width, kDesignedSize.height());
  move(227, 166);
  // Where the title asks for a wider window, the label and the buttons stay in its middle.
  const int shift = (width - kDesignedSize.width()) / 2;

  Label1 = new QLabel(QStringLiteral("Chcete opravdu smazat\nvybraný CD archív ?"), this);
  Label1->setObjectName("Label1");
  Label1->setFont(ui::designFont(13, true));
  // The label takes the size of its text, as designed: 163 x 32 in the design's face, and whatever
  // the face that stands in for it needs, so that no word is cut off.
  Label1->move(16 + shift, 24);
  Label1->adjustSize();

  Button1 = makeButton(this, "Button1", QStringLiteral("Ano"), QRect(16 + shift, 96, 76, 25));
  Button2 = makeButton(this, "Button2", QStringLiteral("Ne"), QRect(112 + shift, 96, 76, 25));
  setTabOrder(Button1, Button2);
  // The first opening starts on "Ano"; later openings return to the button that had the focus,
  // which the window remembers by itself while it is hidden.
  Button1->setFocus();

  connect(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm7::Button2Click);
}

void TForm7::Button1Click() {
  DeleteConfirmed = true;
  close();
}

void TForm7::Button2Click() {
  DeleteConfirmed = false;
  close();
}

// Enter presses the focused button, so the focus frame shows from the first opening on, not only
// once the user has moved the focus with Tab. (Showing a window clears the mark that the focus
// was moved by keys; it is set again here, after the show.)
void TForm7::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  setAttribute(Qt::WA_KeyboardFocusChange);
}

void TForm7::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (auto *button = qobject_cast<QPushButton *>(focusWidget())) button->click();
      event->accept();
      return;
    case Qt::Key_Escape:
      event->accept();  // no cancel button: the dialog stays open
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}
