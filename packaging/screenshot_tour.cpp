/*
 * Takes the program's windows one after another through a short scripted session and saves a
 * picture of each. takeTour reads the catalogs, opens the first one and calls a helper per window;
 * each helper fills or runs its window and ends in photograph, which shows, waits, saves and
 * hides. The helpers share the global forms and the first catalog. The change report edits that
 * catalog's source folder on disk, so the tree should be a disposable copy.
 */
#include "packaging/screenshot_tour.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>

#include <cstdio>
#include <utime.h>
#include <filesystem>

#include "catalog/catalog_facts.h"
#include "catalog/catalog_update.h"
#include "catalog/disc_card.h"
#include "catalog/records.h"
#include "catalog/scanner.h"
#include "catalog/shelf.h"
#include "packaging/screenshot_steps.h"
#include "platform/file_ops.h"
#include "ui/app/startup.h"
#include "ui/change_report/change_report.h"
#include "ui/duplicates/duplicates_window.h"
#include "ui/main_window/main_window.h"
#include "ui/new_catalog/new_catalog_dialog.h"
#include "ui/properties/catalog_properties.h"
#include "ui/search/filter_row.h"
#include "ui/search/search_dialog.h"

namespace shot {
namespace {

// Shows `window` (not modally: the tour goes on), waits until it is on the screen and framed,
// photographs it and hides it again.
bool photograph(QWidget *window, const QString &file) {
  window->show();
  window->raise();
  window->activateWindow();
  // The frame is known once the outer and inner rectangles differ. saveScreenOf cuts the screen by
  // the outer one, so a picture taken earlier could miss the title bar. After five seconds the
  // picture is taken regardless.
  waitUntil([&] { return exposed(window) && window->frameGeometry() != window->geometry(); });
  const bool saved = saveScreenOf(window, file);
  if (window != Form1) window->hide();
  return saved;
}

// What the user changed on the disc since it was read: a file added, one removed, one grown and
// one made read-only.
void changeDisc(const std::filesystem::path &disc) {
  namespace fs = std::filesystem;
  // The names are UTF-8 literals, which u8path converts to the path's own encoding.
  const auto anyFile = [&](const char *name) { return disc / fs::u8path(name); };
  std::FILE *added = std::fopen(anyFile("Fotky/Nová fotka.jpg").c_str(), "wb");
  if (added) std::fclose(added);
  fs::remove(anyFile("autorun.inf"));
  // This grows the file only if it was shorter than 4096 bytes; a longer one would be cut. Unlike
  // the removal above, this call and the permissions call throw when their file is missing, so the
  // tree must contain both.
  fs::resize_file(anyFile("Fotky/Trasa výletu.txt"), 4096);
  fs::permissions(anyFile("Deník z cesty.doc"), fs::perms::owner_write | fs::perms::group_write |
                                                    fs::perms::others_write, fs::perm_options::remove);
  // A fixed date, so that every refresh of the pictures looks the same: 2024-09-02 18:20 UTC.
  const struct utimbuf when {1725301200, 1725301200};
  // The folder is in the list because adding a file to it also changed its own modification time.
  for (const char *name : {"Fotky/Nová fotka.jpg", "Fotky/Trasa výletu.txt", "Fotky"})
    ::utime(anyFile(name).c_str(), &when);
}

bool tourChangeReport(const QString &tree, const std::string &name, const QString &file) {
  const std::string root = QFile::encodeName(QDir(tree).filePath(QString::fromStdString(name))).toStdString();
  // The edits must fall between readCatalogs, which recorded the old state, and the update below,
  // which compares against it. They stay on disk, so a second tour over the same tree would
  // already have them in its first catalog.
  changeDisc(root);
  const auto [description, owner] = catalog::ReadCatalogHeader(catalog::catalogFileName(name));
  std::optional<catalog::UpdateOutcome> outcome = catalog::updateCatalog(
      name, description, owner, [&](catalog::TreeSink &out) { return catalog::ScanDirectory(root, out); },
      [] { return true; });
  // Without an outcome there is no diff to show, so the picture counts as failed and the window is
  // never opened.
  if (!outcome) return false;
  Form1->catalogFileReplaced(name);
  FormChanges->showReport(name, std::move(outcome->diff));
  return photograph(FormChanges, file);
}

bool tourSearch(const QString &file) {
  catalog::CurrentPath.clear();
  FormFind->Edit1->setText("*.jpg");
  FormFind->CheckBox1->setChecked(true);
  ui::FilterRow *filter = FormFind->filterRow;
  filter->ToolButton_Filtr->setChecked(true);
  filter->EditSizeFrom->setText("1M");
  filter->CheckFiles->setChecked(true);
  FormFind->show();
  waitUntil([] { return exposed(FormFind); });
  FormFind->Button_HledejClick();
  const bool saved = photograph(FormFind, file);
  // FormFind outlives this picture, so the filter button is released again; the texts and the
  // other checks stay as set.
  filter->ToolButton_Filtr->setChecked(false);
  return saved;
}

bool tourDuplicates(const QString &file) {
  FormDupes->show();
  waitUntil([] { return exposed(FormDupes); });
  FormDupes->ButtonFindClick();
  FormDupes->waitForRun();
  return photograph(FormDupes, file);
}

bool tourNewCatalog(const QString &file) {
  FormCD->Edit1->setText(QString::fromUtf8("Fotky 2025"));
  FormCD->Edit2->setText(QString::fromUtf8("Léto na Šumavě"));
  FormCD->Edit3->setText(QString::fromUtf8("Jana Nováková"));
  return photograph(FormCD, file);
}

// The card a DVD of holiday photos would have after its scan, kept in a box and lent out.
void writeSampleCard(const std::string &name) {
  // Starts from the card already stored for the catalog, so whatever is not overwritten below
  // keeps its value.
  catalog::DiscCard card = catalog::readDiscCard(catalog::discCardFileFor(name)).card;
  catalog::DiscFacts facts = card.facts();
  facts.label = "DOVOLENA_2024";
  facts.uuid = "2024-09-02-18-20-00-00";
  facts.fsType = "iso9660";
  facts.model = "HL-DT-ST DVDRAM GP57EB40";
  facts.capacity = 4'700'372'992;
  facts.freeBytes = 0;
  facts.scanMilliseconds = 48'210;
  // Prague is on summer time then, two hours ahead of UTC, so this is 7200 seconds less than the
  // date changeDisc sets for 18:20 UTC.
  facts.scanned = 1725294000;  // 2024-09-02 18:20 in Prague
  facts.programVersion = QCoreApplication::applicationVersion().toStdString();
  facts.source = "/media/jana/DOVOLENA_2024";
  card.setFacts(facts);
  card.set(catalog::card_key::kLocation, "Krabice 3, polička v pracovně");
  card.set(catalog::card_key::kLentTo, "Petr Novák");
  card.set(catalog::card_key::kLentSince, "2025-01-02");
  card.set(catalog::card_key::kTags, "fotky, dovolená, Šumava");
  platform::FileReplacement out(catalog::discCardFileFor(name));
  catalog::writeDiscCard(out, card);
  out.commit();
}

bool tourProperties(const std::string &name, const QString &file) {
  writeSampleCard(name);
  // The window is a local, so it is destroyed on return, before takeTour destroys the main window
  // that is its parent.
  TFormProperties properties(Form1);
  properties.showFacts(name, catalog::describeCatalog(catalog::catalogFileName(name)));
  return photograph(&properties, file);
}

}  // namespace

int takeTour(const QString &tree, const QString &folder) {
  const QStringList catalogs = readCatalogs(tree);
  if (catalogs.isEmpty()) {
    std::fprintf(stderr, "no folders in %s\n", qPrintable(tree));
    return 1;
  }
  const std::string first = catalogs.first().toStdString();
  ui::createWindows();
  Form1->show();
  if (!openFromShelf(first)) {
    std::fprintf(stderr, "the shelf does not show %s\n", first.c_str());
    return 1;
  }
  enterDirectory("[Fotky]");
  waitUntil([] { return exposed(Form1); });
  fitWindowToNames();
  bool saved = photograph(Form1, folder + "/tour_main.png");
  // Each helper is called before saved is tested. If the search picture fails, the remaining three
  // are still taken, but saved stays false and the result is 1.
  saved = tourNewCatalog(folder + "/tour_new_catalog.png") && saved;
  saved = tourSearch(folder + "/tour_search.png") && saved;
  saved = tourDuplicates(folder + "/tour_duplicates.png") && saved;
  saved = tourChangeReport(tree, first, folder + "/tour_change_report.png") && saved;
  saved = tourProperties(first, folder + "/tour_properties.png") && saved;
  ui::destroyWindows();
  return saved ? 0 : 1;
}

}  // namespace shot
