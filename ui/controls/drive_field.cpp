#include "ui/controls/drive_field.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include "platform/drives.h"
#include "ui/controls/folder_chooser.h"
#include "ui/controls/text_codec.h"

namespace ui {

const QString kOtherFolderItem = QStringLiteral("Jiná složka ...");

namespace {

// A field's text that names a folder rather than a drive: an absolute path, as the folder
// chooser gives it or the user types it.
bool namesFolder(const QString &driveText) { return driveText.startsWith(u'/'); }

}  // namespace

void fillDriveList(QComboBox *field) {
  const platform::DriveTable &table = platform::drives();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (table.typeOf(letter) <= platform::kDriveNoRoot) continue;
    // A letter alone says nothing on Linux, so the item names its mount point too; the letter
    // stays the first character, which is all that reading the drive uses. The narrow field
    // cuts the mount point: its tooltip shows it whole.
    const QString mountPoint = decodeForDisplay(table.rootOf(letter));
    field->addItem(QString(QChar(letter)) + "  " + mountPoint);
    field->setItemData(field->count() - 1, mountPoint, Qt::ToolTipRole);
  }
  field->addItem(kOtherFolderItem);
  field->setItemData(field->count() - 1, QStringLiteral("Načte vybranou složku jako kořen CD"), Qt::ToolTipRole);
  // Adding items picks the first one; no drive is chosen until the user picks or types one.
  field->setCurrentIndex(-1);
  field->clearEditText();
  // The field is narrow; its list opens wide enough to show whole mount points.
  QAbstractItemView *list = field->view();
  list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + 8);
}

void keepDriveLetterInSight(QComboBox *field) {
  // A picked item is longer than the narrow field, which shows the text around the cursor:
  // the cursor goes to the start, so that the letter, the one character that counts, is seen.
  QLineEdit *edit = field->lineEdit();
  QObject::connect(field, &QComboBox::currentIndexChanged, edit, [edit] { edit->setCursorPosition(0); });
  // Entering the field selects all of it with the cursor at the end; the same selection made
  // from the end back to the start keeps the start in sight.
  QObject::connect(edit, &QLineEdit::selectionChanged, edit, [edit] {
    const int length = int(edit->text().size());
    if (length > 0 && edit->selectionLength() == length && edit->cursorPosition() == length)
      edit->setSelection(length, -length);
  });
}

QString driveRootShown(const QString &driveText) {
  if (namesFolder(driveText)) return driveText;
  if (driveText.isEmpty()) return {};
  return decodeForDisplay(platform::drives().rootOf(encodeTyped(driveText).front()));
}

std::string driveRootOf(const QString &driveText) {
  if (namesFolder(driveText)) return encodeTyped(driveText);
  return platform::drives().rootOf(encodeTyped(driveText).front());
}

void pickOtherFolder(QWidget *parent, QComboBox *field, const QString &previous) {
  const QString start = namesFolder(previous) ? previous : QDir::homePath();
  const QString folder = chooseFolder(parent, QStringLiteral("Vyberte složku"), start);
  // A folder is no item of the list: the field holds its path. Cancelled, the field gets back
  // what it held.
  const QString text = folder.isEmpty() ? previous : folder;
  const int item = field->findText(text);
  field->setCurrentIndex(item);
  if (item < 0) field->setEditText(text);
}

}  // namespace ui
