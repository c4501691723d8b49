/*
 * Runs a disc check in the verify window and photographs it at the start, during the run, with the
 * full report and with the report narrowed to damaged files, then the catalog's properties. No
 * catalog is read here, so the named one must already exist. The later pictures depend on the run
 * having ended.
 */
#include "packaging/screenshot_verify.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <cstdio>

#include "catalog/catalog_facts.h"
#include "catalog/shelf.h"
#include "packaging/screenshot_steps.h"
#include "ui/app/startup.h"
#include "ui/controls/report_table.h"
#include "ui/main_window/main_window.h"
#include "ui/properties/catalog_properties.h"
#include "ui/verify_report/last_verify_line.h"
#include "ui/verify_report/verify_window.h"

namespace shot {

int takeVerify(const QString &folder, const std::string &name, const QString &disc) {
  ui::createWindows();
  Form1->show();
  waitUntil([] { return exposed(Form1); });
  Form1->verifyCatalogDisc(name, disc);
  // The window is found among the children of Form1; none there means the check could not be
  // opened.
  TFormVerify *window = Form1->findChild<TFormVerify *>();
  if (!window) {
    std::fprintf(stderr, "no verify window for %s\n", name.c_str());
    return 1;
  }
  waitUntil([&] { return exposed(window) && window->frameGeometry() != window->geometry(); });
  bool saved = saveScreenOf(window, folder + "/verify_start.png");
  window->ButtonVerifyClick();
  // The progress line while the contents are read, when the disc is large enough to catch it.
  waitUntil([&] { return !window->verifying() || window->LabelProgress->text().startsWith("Kontrolní součty: "); });
  // A short run may end before its progress line is seen; this picture is then skipped without
  // counting as a failure.
  if (window->verifying()) saved = saveScreenOf(window, folder + "/verify_progress.png") && saved;
  // A disc takes as long as it takes: five seconds at a time.
  while (window->verifying()) waitUntil([&] { return !window->verifying(); });
  pause(200);
  saved = saveScreenOf(window, folder + "/verify_report.png") && saved;
  // The entry is found by its stored kind, so neither its position nor its wording matters.
  window->Report->kindChoice->setCurrentIndex(
      window->Report->kindChoice->findData(int(catalog::VerifyKind::kDamaged)));
  pause(200);
  saved = saveScreenOf(window, folder + "/verify_damaged.png") && saved;
  {
    TFormProperties properties(Form1);  // gone before the main window, its parent
    properties.showFacts(name, catalog::describeCatalog(catalog::catalogFileName(name)));
    ui::addLastVerifyLine(&properties, name);
    properties.show();
    waitUntil([&] { return exposed(&properties) && properties.frameGeometry() != properties.geometry(); });
    saved = saveScreenOf(&properties, folder + "/verify_properties.png") && saved;
  }
  ui::destroyWindows();
  return saved ? 0 : 1;
}

}  // namespace shot
