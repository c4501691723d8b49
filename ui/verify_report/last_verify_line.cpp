/*
 * Puts what the saved verify state of one catalog says into a dialog as one label, or the error
 * text when reading it throws.
 */
#include "ui/verify_report/last_verify_line.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>

#include "catalog/verify_state.h"

namespace ui {

void addLastVerifyLine(QDialog *dialog, const std::string &catalogName) {
  QString text;
  try {
    text = QStringLiteral("Poslední ověření: ") + QString::fromStdString(catalog::lastVerifyLine(catalog::readVerifyState(catalogName)));
  } catch (const std::exception &e) {
    text = QString::fromUtf8(e.what());
  }
  auto *label = new QLabel(text, dialog);
  label->setObjectName("LabelLastVerify");
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Index 1 leaves the layout's first item above the label.
  if (auto *layout = qobject_cast<QBoxLayout *>(dialog->layout())) layout->insertWidget(1, label);
}

}  // namespace ui
