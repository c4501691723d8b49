/*
 * Asks a stored function for the folder while one is set, otherwise Qt's directory dialog.
 */
#include "ui/controls/folder_chooser.h"

#include <QFileDialog>

namespace ui {
namespace {

// Returned by reference, so that the setter's assignment reaches chooseFolder.
std::function<QString(const QString &)> &folderChooserHook() {
  static std::function<QString(const QString &)> hook;
  return hook;
}

}  // namespace

QString chooseFolder(QWidget *parent, const QString &title, const QString &start) {
  // An empty std::function tests false and leaves the dialog in use.
  if (folderChooserHook()) return folderChooserHook()(start);
  return QFileDialog::getExistingDirectory(parent, title, start);
}

void setFolderChooserHook(std::function<QString(const QString &start)> hook) { folderChooserHook() = std::move(hook); }

}  // namespace ui
