// The shelf's commands on one catalog: update with its change report, rename, properties.
#include <QAbstractItemView>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

#include "catalog/archive_index.h"
#include "catalog/catalog_facts.h"
#include "catalog/catalog_files.h"
#include "catalog/catalog_update.h"
#include "catalog/shelf.h"
#include "ui/verify_report/last_verify_line.h"
#include "ui/main_window/main_window.h"
#include "ui/properties/catalog_properties.h"
#include "ui/new_catalog/new_catalog_dialog.h"
#include "ui/change_report/change_report.h"
#include "ui/controls/error_box.h"
#include "ui/controls/list_control.h"
#include "ui/controls/text_codec.h"

void TForm1::selectShelfCatalog(const std::string &caption) {
  for (int i = 0; i < ListView2->rowCount(); ++i) {
    if (ListView2->row(i).caption != caption) continue;
    ListView2->setSelectedRow(i);
    QAbstractItemView *view = ListView2->currentView();
    view->scrollTo(view->model()->index(i, 0));
    view->setFocus();
    return;
  }
}

void TForm1::catalogFileReplaced(const std::string &name) {
  const bool open = openCatalogName() == name;
  NactiSoubory();
  selectShelfCatalog(name);
  // The browse list must not go on showing a version that is no longer the catalog.
  if (open) openShelfCatalog(name);
}

void TForm1::Aktualizovat1Click() {
  std::string caption;
  if (!selectedCatalog(caption) || caption.empty()) return;
  updateCatalog(caption, QString());
}

void TForm1::updateCatalog(const std::string &caption, const QString &source) {
  const auto [description, owner] = catalog::ReadCatalogHeader(catalog::catalogFileName(caption));
  FormCD->setUpdateLook(caption, description, owner);
  if (!source.isEmpty()) {
    // The source is known: the reading starts as the dialog opens, as "Proveď" would start it.
    FormCD->setDriveText(source);
    QTimer::singleShot(0, FormCD, [] { FormCD->Button1Click(); });
  }
  FormCD->open();
}

void TForm1::updateClosed(const std::string &caption, const std::shared_ptr<catalog::UpdateOutcome> &report) {
  if (!report) {
    NactiSoubory();
    selectShelfCatalog(caption);
    return;
  }
  if (report->replaced) catalogFileReplaced(caption);
  FormChanges->showReport(caption, std::move(report->diff), report->replaced);
  FormChanges->show();
  FormChanges->raise();
  FormChanges->activateWindow();
  // The catalog is the new version, as the report says; only its backup is missing.
  if (report->backupNotKept)
    ui::showErrorBox(FormChanges,
                     QStringLiteral("Katalog je nahrazen novou verzí, ale předchozí verze nezůstala jako záloha: %1. "
                                    "Čeká v souboru „%2“.")
                         .arg(QString::fromUtf8(report->backupNotKept->what()),
                              ui::decodeForDisplay(catalog::CatalogFiles(caption).pendingOf(""))));
}

void TForm1::Pejmenovat1Click() {
  std::string caption;
  if (!selectedCatalog(caption) || caption.empty()) return;
  QInputDialog prompt(this);
  prompt.setObjectName("RenameDialog");
  prompt.setWindowTitle(QStringLiteral("Přejmenovat katalog"));
  prompt.setLabelText(QStringLiteral("Nový název katalogu „%1“:").arg(ui::decodeForDisplay(caption)));
  prompt.setTextValue(ui::decodeForDisplay(caption));
  prompt.setOkButtonText(QStringLiteral("Přejmenovat"));
  prompt.setCancelButtonText(QStringLiteral("Zrušit"));
  prompt.resize(360, prompt.sizeHint().height());
  // A name that cannot be taken is told in the error box, and the prompt comes back with the
  // name as typed, as the new-catalog dialog does, so that the user can mend it.
  std::string name;
  for (bool renamed = false; !renamed;) {
    if (prompt.exec() != QDialog::Accepted) return;
    name = ui::encodeTyped(prompt.textValue());
    if (name == caption) return;
    // The same checks as a new catalog's name: "Invalid filename" in the error box.
    const bool checked = ui::runGuarded(this, [&] { renamed = catalog::renameCatalog(caption, name); });
    if (checked && !renamed)
      ui::showErrorBox(this, QStringLiteral("Katalog „%1“ už existuje; katalog „%2“ zůstává pod svým jménem.")
                                 .arg(ui::decodeForDisplay(name), ui::decodeForDisplay(caption)));
  }
  NactiSoubory();
  selectShelfCatalog(name);
  if (FormChanges) FormChanges->catalogRenamed(caption, name);
  if (openCatalogName() == caption) {
    m_panel0.setBytes(name);
    setTitleFor(name);
    catalog::OpenArchives().follow(catalog::CatalogFiles(name).member(catalog::kArchiveContentsEnding));
  }
}

void TForm1::Vlastnosti1Click() {
  std::string caption;
  if (!selectedCatalog(caption) || caption.empty()) return;
  const catalog::CatalogFacts facts = catalog::describeCatalog(catalog::catalogFileName(caption));
  TFormProperties properties(this);
  properties.showFacts(caption, facts);
  ui::addLastVerifyLine(&properties, caption);
  properties.exec();
}
