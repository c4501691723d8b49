#include "ui/controls/question_box.h"

#include <QMessageBox>
#include <QPushButton>

namespace ui {

bool askReplace(QWidget *parent, const QString &objectName, const QString &question) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Diskarta"), question, QMessageBox::NoButton, parent);
  box.setObjectName(objectName);
  QPushButton *yes = box.addButton(QStringLiteral("Ano"), QMessageBox::YesRole);
  QPushButton *no = box.addButton(QStringLiteral("Ne"), QMessageBox::NoRole);
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

}  // namespace ui
