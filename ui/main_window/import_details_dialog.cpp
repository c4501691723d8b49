/*
 * Builds the whole form in the constructor and stores no result of its own: the typed text stays
 * in the three public edits, to be read once the dialog has closed as accepted. The one check made
 * here is that the name is not empty.
 */
#include "ui/main_window/import_details_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TImportDetails::TImportDetails(QWidget *parent, const QString &description) : QDialog(parent) {
  setObjectName("ImportDetails");
  setWindowTitle(QString::fromUtf8("Importovat katalog"));
  auto *form = new QFormLayout(this);
  EditName = new QLineEdit(this);
  EditName->setObjectName("EditName");
  EditDescription = new QLineEdit(description, this);
  EditDescription->setObjectName("EditDescription");
  EditOwner = new QLineEdit(this);
  EditOwner->setObjectName("EditOwner");
  // The new-catalog dialog's words for the same three things, bold as there.
  const auto label = [this](const char *text) {
    auto *caption = new QLabel(QString::fromUtf8(text), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    return caption;
  };
  form->addRow(label("Název CD"), EditName);
  form->addRow(label("Popis"), EditDescription);
  form->addRow(label("Majitel"), EditOwner);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Only the caption changes; the button keeps its accept role, so the box's accepted signal still
  // comes from it.
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("Importovat"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Zrušit"));
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // No name, no catalog.
  auto nameGiven = [this, buttons] { buttons->button(QDialogButtonBox::Ok)->setEnabled(!EditName->text().isEmpty()); };
  connect(EditName, &QLineEdit::textChanged, this, nameGiven);
  // The signal comes only with a change, so this call sets the starting state: EditName is empty
  // and Ok begins disabled. A single space enables it, as the text is not trimmed.
  nameGiven();
  // Taken last, so that the height hint counts every row.
  resize(420, sizeHint().height());
}
