#include "packaging/screenshot_steps.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QSplitter>
#include <QTableView>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>

#include "catalog/scanner.h"
#include "catalog/records.h"
#include "platform/drives.h"
#include "ui/controls/list_control.h"
#include "ui/main_window/main_window.h"

namespace shot {

// Each folder of the tree becomes a catalog of the folder's name, read through drive E as the
// new-catalog dialog would read a disc.
QStringList readCatalogs(const QString &tree) {
  const QStringList discs = QDir(tree).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  const std::string owners[] = {"Jana Nováková", "Petr Svoboda"};
  int n = 0;
  for (const QString &disc : discs) {
    platform::DriveTable table;
    table.map('E', QDir(tree).filePath(disc).toStdString(), platform::kDriveCdRom);
    platform::setDrives(table);
    catalog::CreateCatalog('E', disc.toStdString(), "Záloha z roku 2024", owners[n++ % 2]);
  }
  return discs;
}

int rowOf(const ui::ListControl *list, const std::string &caption) {
  for (int i = 0; i < list->rowCount(); ++i)
    if (list->row(i).caption == caption) return i;
  return -1;
}

// The user's step: select a shelf row and open it.
bool openFromShelf(const std::string &name) {
  const int shelfRow = rowOf(Form1->ListView2, name);
  if (shelfRow < 0) return false;
  Form1->ListView2->setSelectedRow(shelfRow);
  Form1->ListView2DblClick();
  return true;
}

// The user's step in the open catalog: double-click a directory row; without one, the listing
// stays at the root.
void enterDirectory(const std::string &directoryRow) {
  const int row = rowOf(Form1->ListView1, directoryRow);
  if (row < 0) return;
  Form1->ListView1->setSelectedRow(row);
  Form1->ListView1DblClick();
  Form1->ListView1->setSelectedRow(-1);
}

// What a user does before showing the window to others: each column of the details view as wide
// as its contents (a double click on the header's divider), the window as wide as the columns.
static int fitColumns(ui::ListControl *list) {
  QAbstractItemView *view = list->currentView();
  auto *table = qobject_cast<QTableView *>(view);
  int total = 2 * table->frameWidth();
  for (int c = 0; c < list->columnCount(); ++c) {
    const int fitted = std::max(view->sizeHintForColumn(c), table->horizontalHeader()->sectionSizeHint(c));
    list->setColumnWidth(c, std::max(fitted, list->columnWidth(c)));
    total += list->columnWidth(c);
  }
  return total;
}

void fitWindowToNames() {
  const int shelf = fitColumns(Form1->ListView2);
  const int browse = fitColumns(Form1->ListView1);
  const int handle = Form1->Splitter1->handleWidth();
  Form1->resize(std::max(Form1->width(), shelf + handle + browse), Form1->height());
  Form1->Splitter1->setSizes({shelf, Form1->Splitter1->width() - shelf - handle});
}

// Runs the event loop until `ready` holds, for at most five seconds.
bool waitUntil(const std::function<bool()> &ready) {
  const QDeadlineTimer deadline(5000);
  while (!ready() && !deadline.hasExpired()) {
    QEventLoop turn;
    QTimer::singleShot(10, &turn, &QEventLoop::quit);
    turn.exec();
  }
  return ready();
}

void pause(int milliseconds) {
  const QDeadlineTimer end(milliseconds);
  waitUntil([&] { return end.hasExpired(); });
}

bool exposed(QWidget *widget) { return widget->windowHandle() && widget->windowHandle()->isExposed(); }

namespace {

bool saveScreenArea(QRect area, const QString &file) {
  // The window system draws what was just shown or moved within a few turns of the loop.
  pause(300);
  area.adjust(-8, -8, 8, 8);
  area &= QGuiApplication::primaryScreen()->geometry();
  const QPixmap picture =
      QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  std::printf("%s: %dx%d\n", qPrintable(file), picture.width(), picture.height());
  return picture.save(file, "PNG");
}

}  // namespace

bool saveScreenOfWindows(const QString &file) {
  QRect area;
  for (const QWidget *window : QApplication::topLevelWidgets())
    if (window->isVisible()) area |= window->frameGeometry();
  return saveScreenArea(area, file);
}

bool saveScreenOf(const QWidget *window, const QString &file) { return saveScreenArea(window->frameGeometry(), file); }

}  // namespace shot
