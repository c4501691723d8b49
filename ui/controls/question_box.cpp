#include "ui/controls/question_box.h"

#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace ui {

namespace {

// The box with its buttons; the "Ano" button through `yes`.
QMessageBox *makeReplaceQuestion(QWidget *parent, const QString &objectName, const QString &question,
                                 QPushButton *&yes) {
  auto *box = new QMessageBox(QMessageBox::Question, QStringLiteral("Diskarta"), question, QMessageBox::NoButton, parent);
  box->setObjectName(objectName);
  yes = box->addButton(QStringLiteral("Ano"), QMessageBox::YesRole);
  QPushButton *no = box->addButton(QStringLiteral("Ne"), QMessageBox::NoRole);
  box->setDefaultButton(no);
  box->setEscapeButton(no);
  return box;
}

}  // namespace

bool askReplace(QWidget *parent, const QString &objectName, const QString &question) {
  QPushButton *yes = nullptr;
  const std::unique_ptr<QMessageBox> box(makeReplaceQuestion(parent, objectName, question, yes));
  box->exec();
  return box->clickedButton() == yes;
}

QMessageBox *openReplaceQuestion(QWidget *parent, const QString &objectName, const QString &question,
                                 std::function<void(bool replace)> answered) {
  QPushButton *yes = nullptr;
  QMessageBox *box = makeReplaceQuestion(parent, objectName, question, yes);
  box->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(box, &QMessageBox::finished, box,
                   [box, yes, answered = std::move(answered)] { answered(box->clickedButton() == yes); });
  box->open();
  return box;
}

}  // namespace ui
