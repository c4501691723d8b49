// Takes the pictures of the program's windows that the README shows and a reviewer looks at:
//
//   diskarta_screenshot TREE OUTPUT.png   the main window: a few catalogs read from a generated
//                                         tree, one of them opened from the shelf, one directory
//                                         entered
//   diskarta_screenshot --search FOLDER   the search dialog over a small catalog, as
//                                         FOLDER/search_*.png: the text-mode hits, the picture
//                                         mode while it searches and after, a larger window, and
//                                         the filter row hidden and shown; last the text-mode
//                                         hits of a catalog whose card tells a location
//   diskarta_screenshot --new-catalog FOLDER
//                                         the new-catalog dialog, as FOLDER/new_catalog_*.png:
//                                         the error box of a failed scan and the input look after
//                                         it, the drive list with an item's tooltip, the field's
//                                         tooltip, and a folder chosen through "Jiná složka ..."
//                                         (whole-screen pictures: a window manager draws frames)
//   diskarta_screenshot --tour FOLDER TREE
//                                         each window once, as FOLDER/tour_*.png (screenshot_tour.h)
//   diskarta_screenshot --archives FOLDER TREE
//                                         the browse list inside an archive and a member found by
//                                         "Ve všech CD" (screenshot_archives.h)
//   diskarta_screenshot --verify FOLDER CATALOG DISC
//                                         the verify window over a disc, as FOLDER/verify_*.png
//                                         (screenshot_verify.h); the working directory holds
//                                         the catalog
//
// Runs in the working directory that receives the catalogs (an empty one). TREE holds one
// folder per catalog; the first folder in name order is the one opened. The pictures have the
// screen's device pixel ratio: run with QT_SCALE_FACTOR=2 for the high-density ones.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "catalog/records.h"
#include "catalog/scanner.h"
#include "platform/drives.h"
#include "ui/main_window/main_window.h"
#include "ui/new_catalog/new_catalog_dialog.h"
#include "ui/search/filter_row.h"
#include "ui/search/search_dialog.h"
#include "ui/app/desktop_application.h"
#include "ui/app/startup.h"
#include "ui/app/version.h"
#include "ui/controls/folder_chooser.h"
#include "ui/controls/list_control.h"
#include "ui/controls/program_info.h"

#include "packaging/screenshot_archives.h"
#include "packaging/screenshot_steps.h"
#include "packaging/screenshot_tour.h"
#include "packaging/screenshot_verify.h"

using namespace shot;

namespace {

int takeMainWindow(const QString &tree, const QString &output) {
  const QStringList catalogs = readCatalogs(tree);
  if (catalogs.isEmpty()) {
    std::fprintf(stderr, "no folders in %s\n", qPrintable(tree));
    return 1;
  }

  ui::createWindows();
  Form1->show();
  if (!openFromShelf(catalogs.first().toStdString())) {
    std::fprintf(stderr, "the shelf does not show %s\n", qPrintable(catalogs.first()));
    return 1;
  }
  enterDirectory("[Fotky]");
  // Let the window settle into its size and lay out before it is measured and painted.
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  fitWindowToNames();
  for (int i = 0; i < 10; ++i) QApplication::processEvents();

  const QPixmap picture = Form1->grab();
  const bool saved = picture.save(output, "PNG");
  std::printf("%s: %dx%d at device pixel ratio %g\n", qPrintable(output), picture.width(), picture.height(),
              picture.devicePixelRatio());
  ui::destroyWindows();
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
  FormFind->resize(FormFind->designedSize());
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
  FormFind->resize(1, 1);  // the smallest the dialog allows
  search("*.*", false);
  save("search_filter_minimum");
  filter->ToolButton_Filtr->setChecked(false);
}

int takeSearchDialog(const QString &folder) {
  writeSearchCatalog("CD1.cd");
  ui::createWindows();
  if (!openFromShelf("CD1")) {
    std::fprintf(stderr, "the shelf does not show CD1\n");
    return 1;
  }
  FormFind->show();
  // Wait until the window system shows the dialog, as a user would see it before typing.
  for (int i = 0; i < 500 && !(FormFind->windowHandle() && FormFind->windowHandle()->isExposed()); ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  FormFind->resize(FormFind->designedSize());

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
  // A card that tells where the disc is kept: the text lines have it after the catalog's name.
  { std::ofstream("CD1.cd.card") << "diskarta-card=1\nlocation=Skříň 2, police 3\n"; }
  FormFind->resize(FormFind->designedSize());
  search("*txt*", false);
  save("search_text_location");
  ui::destroyWindows();
  if (!during) std::fprintf(stderr, "the picture-mode search showed no progress\n");
  return saved && during ? 0 : 1;
}

// The tooltip that hovering `rect` of `widget` shows, as the pointer would bring it up.
void showTooltip(QWidget *widget, const QRect &rect, const QString &text) {
  // A tooltip that is going away takes its successor with it: it is gone first.
  QToolTip::hideText();
  waitUntil([] { return !QToolTip::isVisible(); });
  pause(500);
  const QPoint pointer = widget->mapToGlobal(rect.center());
  QCursor::setPos(pointer);
  QToolTip::showText(pointer, text, widget, rect);
  waitUntil([] { return QToolTip::isVisible(); });
}

// Photographs the next modal dialog once the window system shows it, then answers it as a user's
// Escape would (the error box's OK, the chooser's cancel).
void photographModal(QTimer &watch, const QString &file, bool &saved) {
  watch.disconnect();
  QObject::connect(&watch, &QTimer::timeout, [&watch, file, &saved] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || !exposed(dialog)) return;
    watch.stop();
    saved = saveScreenOfWindows(file) && saved;
    dialog->reject();
  });
  watch.start(50);
}

// "Kontrolní součty (SHA-256)" checked, then the progress line while a folder of large files is
// read for its checksums, and "Zrušit" there, which keeps the catalog.
bool takeChecksumScan(TFormCD &dialog, const QString &folder) {
  QDir().rmdir(QString::fromUtf8("Dovolená 2024.cd"));
  dialog.CheckBox1->setChecked(true);
  bool saved = saveScreenOfWindows(folder + "/new_catalog_checksums.png");
  const QString big = QDir::temp().filePath(QString::fromUtf8("diskarta-screenshot-filmy"));
  QDir(big).removeRecursively();
  QDir().mkpath(big);
  for (int i = 1; i <= 8; ++i) {
    QFile film(big + QString::fromUtf8("/Dovolená na Moravě, díl %1.mkv").arg(i));
    saved = film.open(QIODevice::WriteOnly) && film.resize(qint64(2) << 30) && saved;  // sparse
  }
  dialog.ComboBox1->setEditText(big);
  dialog.Button1->click();
  const bool shown = waitUntil([&] { return dialog.Label6->text().contains(QString::fromUtf8("zbývá")); });
  if (!shown) std::fprintf(stderr, "the reading of contents showed no time left\n");
  saved = shown && saveScreenOfWindows(folder + "/new_catalog_hashing.png") && saved;
  dialog.Button2->click();
  waitUntil([&] { return !dialog.scanning(); });
  QDir(big).removeRecursively();
  return saved;
}

int takeNewCatalogDialog(const QString &folder, const QString &disc) {
  platform::DriveTable table;
  table.map('C', "/", platform::kDriveFixed);
  table.map('D', QFile::encodeName(disc).toStdString(), platform::kDriveCdRom);
  table.map('E', "/media/jana/ZÁLOHA FOTEK 2024", platform::kDriveRemovable);
  table.map('F', "/mnt/síť/sdílené dokumenty", platform::kDriveRemote);
  platform::setDrives(table);
  // A folder under the catalog's name: the scan cannot write the catalog.
  QDir().mkdir(QString::fromUtf8("Dovolená 2024.cd"));

  TFormCD dialog;
  dialog.show();
  if (!waitUntil([&] { return exposed(&dialog); })) {
    std::fprintf(stderr, "the new-catalog dialog never came up\n");
    return 1;
  }
  dialog.Edit1->setText(QString::fromUtf8("Dovolená 2024"));
  dialog.Edit2->setText(QString::fromUtf8("Fotky z Moravy"));
  dialog.Edit3->setText(QString::fromUtf8("Jana Nováková"));
  dialog.ComboBox1->setCurrentIndex(1);

  bool saved = true;

  // The error box, photographed once it is up, then answered as the user would.
  QTimer watch;
  photographModal(watch, folder + "/new_catalog_error_box.png", saved);
  dialog.Button1->click();
  waitUntil([&] { return !dialog.scanning(); });
  saved = saveScreenOfWindows(folder + "/new_catalog_after_failure.png") && saved;

  // The drive list open, an item's mount point in its tooltip.
  dialog.ComboBox1->showPopup();
  QAbstractItemView *list = dialog.ComboBox1->view();
  waitUntil([&] { return exposed(list->window()); });
  const QModelIndex item = list->model()->index(2, 0);
  list->setCurrentIndex(item);
  showTooltip(list->viewport(), list->visualRect(item), item.data(Qt::ToolTipRole).toString());
  saved = saveScreenOfWindows(folder + "/new_catalog_drive_list.png") && saved;
  dialog.ComboBox1->hidePopup();

  // The narrow field with the mount point of its drive in its tooltip.
  dialog.ComboBox1->setCurrentIndex(3);
  showTooltip(dialog.ComboBox1, dialog.ComboBox1->rect(), dialog.ComboBox1->toolTip());
  saved = saveScreenOfWindows(folder + "/new_catalog_field_tooltip.png") && saved;
  QToolTip::hideText();

  // "Jiná složka ...": the folder chooser, photographed and cancelled; the field keeps its drive.
  photographModal(watch, folder + "/new_catalog_folder_chooser.png", saved);
  dialog.ComboBox1->setCurrentIndex(dialog.ComboBox1->count() - 1);
  emit dialog.ComboBox1->activated(dialog.ComboBox1->count() - 1);
  watch.stop();

  // Then the chooser answers with a folder, as the user would pick it.
  ui::setFolderChooserHook([](const QString &) { return QDir::homePath() + QString::fromUtf8("/Fotky/Morava"); });
  dialog.ComboBox1->setCurrentIndex(dialog.ComboBox1->count() - 1);
  emit dialog.ComboBox1->activated(dialog.ComboBox1->count() - 1);
  ui::setFolderChooserHook(nullptr);
  showTooltip(dialog.ComboBox1, dialog.ComboBox1->rect(), dialog.ComboBox1->toolTip());
  saved = saveScreenOfWindows(folder + "/new_catalog_other_folder.png") && saved;
  QToolTip::hideText();
  saved = takeChecksumScan(dialog, folder) && saved;
  return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(ui::kApplicationTitle);
  QApplication::setApplicationVersion(ui::kVersion);
  // Qt's own dialogs in Czech, as the program shows them.
  ui::installCzechQtTexts(app);
  if (argc == 3 && std::string(argv[1]) == "--search") return takeSearchDialog(QString::fromLocal8Bit(argv[2]));
  if (argc == 4 && std::string(argv[1]) == "--new-catalog")
    return takeNewCatalogDialog(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  if (argc == 4 && std::string(argv[1]) == "--tour")
    return shot::takeTour(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[2]));
  if (argc == 4 && std::string(argv[1]) == "--archives")
    return shot::takeArchives(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[2]));
  if (argc == 5 && std::string(argv[1]) == "--verify")
    return shot::takeVerify(QString::fromLocal8Bit(argv[2]), argv[3], QString::fromLocal8Bit(argv[4]));
  if (argc == 3) return takeMainWindow(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  std::fprintf(stderr,
               "usage: diskarta_screenshot TREE OUTPUT.png\n"
               "       diskarta_screenshot --search FOLDER\n"
               "       diskarta_screenshot --new-catalog FOLDER DISC\n"
               "       diskarta_screenshot --tour FOLDER TREE\n"
               "       diskarta_screenshot --archives FOLDER TREE\n"
               "       diskarta_screenshot --verify FOLDER CATALOG DISC\n");
  return 2;
}
