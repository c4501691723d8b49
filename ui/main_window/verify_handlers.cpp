// The shelf's "Ověřit ...": a catalog's disc read again against its checksums.
#include <QAction>
#include <QMenu>

#include "catalog/checksum_file.h"
#include "platform/file_ops.h"
#include "ui/controls/error_box.h"
#include "ui/controls/text_codec.h"
#include "ui/main_window/main_window.h"
#include "ui/verify_report/verify_window.h"

// After the designed entries, before the transfers.
void TForm1::addVerifyEntry() {
  Overit1 = new QAction(QStringLiteral("Ověřit ..."), PopupMenu2);
  Overit1->setObjectName("Overit1");
  const QList<QAction *> entries = PopupMenu2->actions();
  // With Vlastnosti1 at index 5 of 8 entries, the new one goes in before entry 6. Were it the
  // last, the null pointer makes insertAction append instead.
  const qsizetype after = entries.indexOf(Vlastnosti1);
  PopupMenu2->insertAction(after + 1 < entries.size() ? entries[after + 1] : nullptr, Overit1);
  ui::connectGuarded(Overit1, &QAction::triggered, this, &TForm1::Overit1Click);
}

void TForm1::Overit1Click() {
  std::string caption;
  if (selectedCatalog(caption) && !caption.empty()) verifyCatalogDisc(caption);
}

void TForm1::verifyCatalogDisc(const std::string &catalogName, const QString &driveText) {
  // The presence of the checksum file decides: without it the user is told how to get one, and no
  // window is made or changed.
  if (!platform::nameIsTaken(catalog::checksumFileFor(catalogName))) {
    ui::showInformationBox(this, QStringLiteral("Katalog „%1“ nemá kontrolní součty: načtěte disk znovu "
                                                "se zaškrtnutým „Kontrolní součty (SHA-256)“.")
                                     .arg(ui::decodeForDisplay(catalogName)));
    return;
  }
  // One window serves every request: it is made once, as a child of the main window, and openFor
  // points it at the catalog asked for.
  if (m_verifyWindow == nullptr) m_verifyWindow = new TFormVerify(this);
  m_verifyWindow->openFor(catalogName, driveText);
  m_verifyWindow->show();
  // show() does nothing for a window already visible, so one hidden behind others has to be raised
  // and activated too.
  m_verifyWindow->raise();
  m_verifyWindow->activateWindow();
}
