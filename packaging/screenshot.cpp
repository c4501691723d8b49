// Takes the picture of the main window that the README shows: a few catalogs read from a
// generated tree, one of them opened from the shelf, one directory entered.
//
//   diskarta_screenshot TREE OUTPUT.png
//
// Runs in the working directory that receives the catalogs (an empty one). TREE holds one
// folder per catalog; the first folder in name order is the one opened. The picture has the
// screen's device pixel ratio: run with QT_SCALE_FACTOR=2 for the high-density one.
#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>
#include <string>

#include "ui/Unit1/main_window.h"
#include "ui/app/startup.h"
#include "catalog/scanner.h"
#include "ui/controls/list_control.h"
#include "ui/app/program_info.h"
#include "ui/app/version.h"
#include "platform/drives.h"

namespace {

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

// The user's steps: select a shelf row and open it, then double-click a directory row.
bool openCatalog(const std::string &name, const std::string &directoryRow) {
  const int shelfRow = rowOf(Form1->ListView2, name);
  if (shelfRow < 0) return false;
  Form1->ListView2->setSelectedRow(shelfRow);
  Form1->ListView2DblClick();
  const int row = rowOf(Form1->ListView1, directoryRow);
  if (row < 0) return true;  // stay at the root
  Form1->ListView1->setSelectedRow(row);
  Form1->ListView1DblClick();
  Form1->ListView1->setSelectedRow(-1);
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(ui::kApplicationTitle);
  QApplication::setApplicationVersion(ui::kVersion);
  if (argc != 3) {
    std::fprintf(stderr, "usage: diskarta_screenshot TREE OUTPUT.png\n");
    return 2;
  }
  const QStringList catalogs = readCatalogs(QString::fromLocal8Bit(argv[1]));
  if (catalogs.isEmpty()) {
    std::fprintf(stderr, "no folders in %s\n", argv[1]);
    return 1;
  }

  createWindows();
  Form1->show();
  if (!openCatalog(catalogs.first().toStdString(), "[Fotky]")) {
    std::fprintf(stderr, "the shelf does not show %s\n", qPrintable(catalogs.first()));
    return 1;
  }
  // Let the window settle into its size and lay out before it is painted.
  for (int i = 0; i < 10; ++i) QApplication::processEvents();

  const QPixmap picture = Form1->grab();
  const bool saved = picture.save(QString::fromLocal8Bit(argv[2]), "PNG");
  std::printf("%s: %dx%d at device pixel ratio %g\n", argv[2], picture.width(), picture.height(),
              picture.devicePixelRatio());
  destroyWindows();
  return saved ? 0 : 1;
}
