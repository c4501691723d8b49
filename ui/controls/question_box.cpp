/*
 * One helper builds the box for all three functions and hands back its accepting button through a
 * reference. Two of them block in exec() and return whether that button was clicked; the third
 * returns at once and passes the same answer to a callback. Closing the box in any other way
 * counts as a refusal.
 */
#include "ui/controls/question_box.h"

#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace ui {

namespace {

// The box with its buttons; the "Ano" (or `goOn`) button through `yes`.
QMessageBox *makeReplaceQuestion(QWidget *parent, const QString &objectName, const QString &question,
                                 QPushButton *&yes, const QString &goOn = QStringLiteral("Ano"),
                                 const QString &stop = QStringLiteral("Ne")) {
  auto *box = new QMessageBox(QMessageBox::Question, QStringLiteral("Diskarta"), question, QMessageBox::NoButton, parent);
  box->setObjectName(objectName);
  yes = box->addButton(goOn, QMessageBox::YesRole);
  QPushButton *no = box->addButton(stop, QMessageBox::NoRole);
  box->setDefaultButton(no);
  box->setEscapeButton(no);
  return box;
}

}  // namespace

bool askReplace(QWidget *parent, const QString &objectName, const QString &question) {
  QPushButton *yes = nullptr;
  const std::unique_ptr<QMessageBox> box(makeReplaceQuestion(parent, objectName, question, yes));
  box->exec();
  // What exec() returns is opaque for buttons added by text and role, so the clicked button itself
  // is compared.
  return box->clickedButton() == yes;
}

QMessageBox *openReplaceQuestion(QWidget *parent, const QString &objectName, const QString &question,
                                 std::function<void(bool replace)> answered) {
  QPushButton *yes = nullptr;
  QMessageBox *box = makeReplaceQuestion(parent, objectName, question, yes);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // WA_DeleteOnClose deletes through the event loop, so the box and its buttons still exist when
  // this handler reads them.
  QObject::connect(box, &QMessageBox::finished, box,
                   [box, yes, answered = std::move(answered)] { answered(box->clickedButton() == yes); });
  box->open();
  return box;
}

bool askToGoOn(QWidget *parent, const QString &objectName, const QString &question, const QString &goOn,
               const QString &stop) {
  QPushButton *yes = nullptr;
  const std::unique_ptr<QMessageBox> box(makeReplaceQuestion(parent, objectName, question, yes, goOn, stop));
  box->exec();
  return box->clickedButton() == yes;
}

}  // namespace ui
