// Takes the pictures of the program's windows that the README shows and a reviewer looks at:
//
//   diskarta_screenshot TREE OUTPUT.png   the main window: a few catalogs read from a generated
//                                         tree, one of them opened from the shelf, one directory
//                                         entered
//   diskarta_screenshot --search FOLDER   the search dialog over a small catalog, as
//                                         FOLDER/search_*.png: the text-mode hits, the picture
//                                         mode while it searches and after, a larger window, and
//                                         the filter row hidden and shown
//
// Runs in the working directory that receives the catalogs (an empty one). TREE holds one
// folder per catalog; the first folder in name order is the one opened. The pictures have the
// screen's device pixel ratio: run with QT_SCALE_FACTOR=2 for the high-density ones.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <QWindow>

#include <cstdio>
#include <fstream>
#include <string>

#include "catalog/records.h"
#include "catalog/scanner.h"
#include "platform/drives.h"
#include "ui/Unit1/main_window.h"
#include "ui/Unit6/filter_row.h"
#include "ui/Unit6/search_dialog.h"
#include "ui/app/program_info.h"
#include "ui/app/startup.h"
#include "ui/app/version.h"
#include "ui/controls/list_control.h"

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

int takeMainWindow(const QString &tree, const QString &output) {
  const QStringList catalogs = readCatalogs(tree);
  if (catalogs.isEmpty()) {
    std::fprintf(stderr, "no folders in %s\n", qPrintable(tree));
    return 1;
  }

  createWindows();
  Form1->show();
  if (!openFromShelf(catalogs.first().toStdString())) {
    std::fprintf(stderr, "the shelf does not show %s\n", qPrintable(catalogs.first()));
    return 1;
  }
  enterDirectory("[Fotky]");
  // Let the window settle into its size and lay out before it is painted.
  for (int i = 0; i < 10; ++i) QApplication::processEvents();

  const QPixmap picture = Form1->grab();
  const bool saved = picture.save(output, "PNG");
  std::printf("%s: %dx%d at device pixel ratio %g\n", qPrintable(output), picture.width(), picture.height(),
              picture.devicePixelRatio());
  destroyWindows();
  return saved ? 0 : 1;
}

// The catalog the search dialog's pictures show, written as a Windows catalog holds it:
//  README.TXT, [A] (a1.txt, [DOCS] with deep.doc, a2.txt), [B] (the empty [E]), z.dat, then
//  čti.txt and ČTI.TXT, which a pattern tells apart.
void writeSearchCatalog(const std::string &fileName) {
  const char *const lines[] = {
      "Popis",
      "Majitel",
      "README.TXT",
      "10",
      "24.12.1999 13:45:02",
      " -a--",
      "A",
      "0",
      "2.2.2002 10:00:00",
      "d----",
      "a1.txt",
      "1",
      "1.1.2000",
      " -a--",
      "DOCS",
      "0",
      "2.2.2002 10:00:00",
      "d----",
      "deep.doc",
      "2",
      "1.1.2000",
      " -a--",
      "",
      "a2.txt",
      "3",
      "1.1.2000",
      " -a--",
      "",
      "B",
      "0",
      "2.2.2002 10:00:00",
      "d----",
      "E",
      "0",
      "2.2.2002 10:00:00",
      "d----",
      "",
      "",
      "z.dat",
      "4",
      "1.1.2000",
      " -a--",
      "čti.txt",
      "5",
      "1.1.2000",
      " -a--",
      "ČTI.TXT",
      "6",
      "1.1.2000",
      " -a--",
      "",
  };
  std::ofstream out(fileName, std::ios::binary);
  for (const char *line : lines) out << line << "\r\n";
}

// The user's steps in the dialog: type the pattern, set the mode, press the button. The search
// runs from the catalog's root.
void search(const QString &pattern, bool pictures) {
  catalog::CurrentPath.clear();
  FormFind->Edit1->setText(pattern);
  FormFind->CheckBox1->setChecked(pictures);
  FormFind->Button_HledejClick();
}

// The filter: hidden, the dialog as designed with its toggle; shown, the row narrowing a search
// in both modes, and on one line in a wide window.
template <class Save>
void takeFilterShots(const Save &save) {
  FormFind->resize(487, 266);
  search("*.*", false);
  save("search_filter_hidden");
  ui::FilterRow *filter = FormFind->filterRow;
  filter->ToolButton_Filtr->setChecked(true);
  filter->EditBez->setText("*.doc");
  filter->EditSizeTo->setText("5k");
  filter->EditDateFrom->setText("1.1.2000");
  filter->CheckFiles->setChecked(true);
  search("*.*", false);
  save("search_filter_shown");
  search("*.*", true);
  save("search_filter_shown_pictures");
  FormFind->resize(900, 420);
  save("search_filter_wide");
  filter->ToolButton_Filtr->setChecked(false);
}

int takeSearchDialog(const QString &folder) {
  writeSearchCatalog("CD1.cd");
  createWindows();
  if (!openFromShelf("CD1")) {
    std::fprintf(stderr, "the shelf does not show CD1\n");
    return 1;
  }
  FormFind->show();
  // Wait until the window system shows the dialog, as a user would see it before typing.
  for (int i = 0; i < 500 && !(FormFind->windowHandle() && FormFind->windowHandle()->isExposed()); ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  FormFind->resize(487, 266);

  bool saved = true;
  const auto save = [&](const char *name) {
    const QString file = folder + "/" + name + ".png";
    const QPixmap picture = FormFind->grab();
    saved = picture.save(file, "PNG") && saved;
    std::printf("%s: %dx%d\n", qPrintable(file), picture.width(), picture.height());
  };
  search("*txt*", false);
  save("search_text_after");
  // The picture mode hides both result areas while it searches: the first progress line is the
  // moment to show that.
  bool during = false;
  const QMetaObject::Connection watch = QObject::connect(FormFind->Edit2, &QLineEdit::textChanged, [&] {
    if (during) return;
    during = true;
    save("search_pictures_during");
  });
  search("*.*", true);
  QObject::disconnect(watch);
  save("search_pictures_after");
  FormFind->resize(700, 420);
  save("search_pictures_large");
  takeFilterShots(save);
  destroyWindows();
  if (!during) std::fprintf(stderr, "the picture-mode search showed no progress\n");
  return saved && during ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(ui::kApplicationTitle);
  QApplication::setApplicationVersion(ui::kVersion);
  if (argc == 3 && std::string(argv[1]) == "--search") return takeSearchDialog(QString::fromLocal8Bit(argv[2]));
  if (argc == 3) return takeMainWindow(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  std::fprintf(stderr,
               "usage: diskarta_screenshot TREE OUTPUT.png\n"
               "       diskarta_screenshot --search FOLDER\n");
  return 2;
}
