// The folder chooser of the windows, with one hook for tests.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ui {

// Asks the user for an existing folder, starting in `start`; an empty text when the user cancels.
QString chooseFolder(QWidget *parent, const QString &title, const QString &start);

// Tests replace the chooser (which would wait for the user) by an answer of their own, given the
// folder it starts in; nullptr restores it.
void setFolderChooserHook(std::function<QString(const QString &start)> hook);

}  // namespace ui
