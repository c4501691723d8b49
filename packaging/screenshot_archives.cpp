/*
 * Walks the live main window through archives as a user would and then runs a search, saving five
 * pictures on the way. The steps form one chain: enterDirectory looks its row up in the listing
 * the previous step left and does nothing when the row is absent, so dropping or moving a step
 * changes what later pictures show. A failed picture does not stop the walk, it only makes the
 * result 1.
 */
#include "packaging/screenshot_archives.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <cstdio>
#include <string>

#include "packaging/screenshot_steps.h"
#include "ui/controls/list_control.h"
#include "ui/main_window/main_window.h"
#include "ui/search/search_dialog.h"
#include "ui/app/startup.h"

namespace shot {

int takeArchives(const QString &tree, const QString &folder) {
  const QStringList catalogs = readCatalogs(tree);
  if (catalogs.isEmpty()) return 1;
  ui::createWindows();
  Form1->show();
  waitUntil([] { return exposed(Form1); });
  if (!openFromShelf(catalogs.first().toStdString())) return 1;
  enterDirectory("[SW]");
  // The archives whose members are known show their own picture.
  Form1->ListView1->setSelectedRow(rowOf(Form1->ListView1, "pack.zip"));
  fitWindowToNames();
  bool saved = saveScreenOfWindows(folder + "/archive_folder.png");
  enterDirectory("pack.zip");
  enterDirectory("[Fotky 2009]");
  Form1->ListView1->setSelectedRow(rowOf(Form1->ListView1, "\xC4\x8Dten\xC3\xAD.txt"));
  fitWindowToNames();
  // The call stands left of && so that this picture is still taken after an earlier one failed.
  saved = saveScreenOfWindows(folder + "/archive_browser.png") && saved;

  // A 7z beside it, and an iso image in a folder of its own.
  enterDirectory("[ .. ]");
  // The first step up left [Fotky 2009] for pack.zip; this one reaches [SW], where archiv.7z is
  // looked up next.
  enterDirectory("[ .. ]");
  enterDirectory("archiv.7z");
  enterDirectory("[Dokumenty]");
  saved = saveScreenOfWindows(folder + "/archive_7z.png") && saved;
  Form1->showHit("Obrazy\\", "disk.iso");
  enterDirectory("disk.iso");
  saved = saveScreenOfWindows(folder + "/archive_iso.png") && saved;
  Form1->showHit("SW\\", "pack.zip");
  FormFind->show();
  waitUntil([] { return exposed(FormFind); });
  // Below the main window, wide enough for the hits' folders inside the archives.
  FormFind->move(Form1->frameGeometry().left(), Form1->frameGeometry().bottom() + 10);
  FormFind->resize(FormFind->designedSize().width() + 260, FormFind->designedSize().height());
  FormFind->ListView1->setColumnWidth(1, 300);
  FormFind->Edit1->setText(QString::fromUtf8("pláž"));
  FormFind->CheckBox1->setChecked(true);
  FormFind->CheckBox2->setChecked(true);
  FormFind->Button_HledejClick();
  // The search goes on while the event loop turns; after five seconds the picture is taken with
  // whatever hits are listed.
  waitUntil([] { return !FormFind->shelfSearchRunning(); });
  FormFind->ListView1->setSelectedRow(0);
  saved = saveScreenOfWindows(folder + "/archive_search.png") && saved;
  FormFind->hide();
  ui::destroyWindows();
  return saved ? 0 : 1;
}

}  // namespace shot
