// The screenshot tool's steps of a user and its ways of waiting for and photographing windows.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QWidget;

namespace ui {
class ListControl;
}

namespace shot {

// Each folder of `tree` becomes a catalog of the folder's name, read through drive E as the
// new-catalog dialog would read a disc; the folders' names in order.
QStringList readCatalogs(const QString &tree);
int rowOf(const ui::ListControl *list, const std::string &caption);
// The user's step: select a shelf row and open it; false when the shelf does not show it.
bool openFromShelf(const std::string &name);
// The user's step in the open catalog: double-click a directory row.
void enterDirectory(const std::string &directoryRow);
// What a user does before showing the main window to others: each column of the details views
// as wide as its contents, the window as wide as the columns.
void fitWindowToNames();
// Runs the event loop until `ready` holds, for at most five seconds.
bool waitUntil(const std::function<bool()> &ready);
void pause(int milliseconds);
bool exposed(QWidget *widget);
// The part of the screen that the program's windows take, frames included.
bool saveScreenOfWindows(const QString &file);
// The part of the screen that `window` takes, its frame included.
bool saveScreenOf(const QWidget *window, const QString &file);

}  // namespace shot
