// The shelf's export and import: a catalog handed to another tool's format, and a catalog from
// an ncdu export. The work is the core's; these handlers ask for the files and the names.
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include "catalog/catalog_name.h"
#include "catalog/export_catalog.h"
#include "catalog/import_ncdu.h"
#include "catalog/shelf.h"
#include "platform/file_ops.h"
#include "ui/main_window/import_details_dialog.h"
#include "ui/main_window/main_window.h"
#include "ui/controls/error_box.h"
#include "ui/controls/question_box.h"
#include "ui/controls/text_codec.h"

namespace {

// The save dialog's filter of a format: "CAPTION (*ENDING)"; the one chosen decides the format.
QString exportFilter(const catalog::ExportFormatInfo &format) {
  return QString::fromUtf8(format.caption) + " (*" + QString::fromUtf8(format.ending) + ")";
}

// The format of the filter at `index`, the first for none.
const catalog::ExportFormatInfo &exportFormatAt(qsizetype index) {
  const auto formats = catalog::exportFormats();
  return formats[index >= 0 && static_cast<std::size_t>(index) < formats.size() ? index : 0];
}

// The program's own file dialogs (not the desktop's), the same on every desktop and in tests.
QFileDialog *fileDialog(QWidget *parent, QFileDialog::AcceptMode mode, const QString &title) {
  auto *dialog = new QFileDialog(parent, title);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(mode);
  dialog->setDirectory(QDir::current());
  return dialog;
}

}  // namespace

void TForm1::addTransferEntries() {
  PopupMenu2->addSeparator()->setObjectName("N2");
  Exportovat1 = PopupMenu2->addAction(QString::fromUtf8("Exportovat ..."));
  Exportovat1->setObjectName("Exportovat1");
  Importovat1 = PopupMenu2->addAction(QString::fromUtf8("Importovat ..."));
  Importovat1->setObjectName("Importovat1");
  ui::connectGuarded(Exportovat1, &QAction::triggered, this, &TForm1::Exportovat1Click);
  ui::connectGuarded(Importovat1, &QAction::triggered, this, &TForm1::Importovat1Click);
}

void TForm1::Exportovat1Click() {
  std::string caption;
  if (!selectedCatalog(caption) || caption.empty()) return;
  QFileDialog *dialog = fileDialog(this, QFileDialog::AcceptSave, QString::fromUtf8("Exportovat katalog"));
  dialog->setObjectName("ExportDialog");
  QStringList filters;
  for (const catalog::ExportFormatInfo &f : catalog::exportFormats()) filters << exportFilter(f);
  dialog->setNameFilters(filters);
  dialog->selectFile(ui::decodeForDisplay(caption) + exportFormatAt(0).ending);
  connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, caption](const QString &filter) {
    const qsizetype index = dialog->nameFilters().indexOf(filter);
    if (index >= 0) dialog->selectFile(ui::decodeForDisplay(caption) + exportFormatAt(index).ending);
  });
  ui::connectGuarded(dialog, &QFileDialog::fileSelected, this, [dialog, caption](const QString &file) {
    const catalog::ExportFormatInfo &format = exportFormatAt(dialog->nameFilters().indexOf(dialog->selectedNameFilter()));
    QString target = file;
    if (!target.endsWith(QString::fromUtf8(format.ending))) target += QString::fromUtf8(format.ending);
    catalog::exportCatalogToFile(caption, format.format, ui::encodeTyped(target));
  });
  dialog->open();
}

void TForm1::Importovat1Click() {
  QFileDialog *dialog = fileDialog(this, QFileDialog::AcceptOpen, QString::fromUtf8("Importovat export ncdu"));
  dialog->setObjectName("ImportDialog");
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilters(
      {QString::fromUtf8("Export ncdu (*.json *.json.gz *.gz)"), QString::fromUtf8("Všechny soubory (*)")});
  // The names are asked once the file dialog has gone from the screen.
  connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &file) {
    QTimer::singleShot(0, this, [this, file] { ui::runGuarded(this, [&] { importNcduFile(file); }); });
  });
  dialog->open();
}

// A catalog of the name given is replaced only when the user says so ("Ne" is the default); it
// stays as the backup.
bool TForm1::confirmReplaceByImport(const std::string &name) {
  return ui::askReplace(this, "ImportReplaceQuestion",
                        QStringLiteral("Katalog „%1“ už existuje. Nahradit jej importem? Dosavadní katalog zůstane "
                                       "jako předchozí verze.")
                            .arg(ui::decodeForDisplay(name)));
}

// The chosen file read up to its root, the catalog's names asked, the catalog written.
void TForm1::importNcduFile(const QString &file) {
  const std::string path = ui::encodeTyped(file);
  try {
    const std::string root = catalog::ncduRootName(path);
    TImportDetails details(this, ui::decodeForDisplay(catalog::ncduDescription(root)));
    if (details.exec() != QDialog::Accepted) return;
    const std::string name = ui::encodeTyped(details.EditName->text());
    catalog::checkCatalogName(name);
    const bool replace = platform::nameIsTaken(catalog::catalogFileName(name));
    if (replace && !confirmReplaceByImport(name)) return;
    catalog::importNcdu(path, name, ui::encodeTyped(details.EditDescription->text()),
                        ui::encodeTyped(details.EditOwner->text()), replace);
  } catch (const catalog::JsonError &e) {
    ui::showErrorBox(this, QString::fromUtf8("Soubor není export ncdu (") + QString::fromUtf8(e.what()) + ")");
    return;
  }
  NactiSoubory();
}
