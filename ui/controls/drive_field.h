// The field that picks a drive or a folder to read: the drives with their mount points, and
// "Jiná složka ..." last, which opens the folder chooser. Its text is a drive's letter (the
// first character counts) or a folder's absolute path.
#pragma once

#include <QString>

#include <string>

class QComboBox;
class QWidget;

namespace ui {

// The list's last item.
extern const QString kOtherFolderItem;

// Fills the list from the drive table, each item with its mount point as its tooltip, and
// "Jiná složka ..." last; no drive is chosen until the user picks or types one.
void fillDriveList(QComboBox *field);

// Keeps the first character, the one that counts, in sight in a narrow field.
void keepDriveLetterInSight(QComboBox *field);

// The mount point or folder that a field's text stands for; empty when it names none.
QString driveRootShown(const QString &driveText);

// The directory a field's text names: the folder itself, or the root of the drive of its first
// character; empty for a letter with no root.
std::string driveRootOf(const QString &driveText);

// "Jiná složka ..." was picked: asks for a folder, starting at `previous` when it names one;
// the field then holds the folder's path, or `previous` again when the user cancelled.
void pickOtherFolder(QWidget *parent, QComboBox *field, const QString &previous);

}  // namespace ui
