// "Uložit výsledky ...": the hits of the result list saved as CSV, from the list's popup menu.
#include <QAction>
#include <QDir>
#include <QFileDialog>

#include "catalog/export_csv.h"
#include "catalog/output_file.h"
#include "platform/byte_stream.h"
#include "ui/search/search_dialog.h"
#include "ui/controls/error_box.h"
#include "ui/controls/list_control.h"
#include "ui/controls/text_codec.h"

// The hit list of picture mode has every column of a hit; the text lines of text mode hold
// only the catalog, the path and the name, cut for display, so only the list is saved.
void TFormFind::addSaveHitsEntry() {
  UlozitVysledky1 = new QAction(QString::fromUtf8("Uložit výsledky ..."), this);
  UlozitVysledky1->setObjectName("UlozitVysledky1");
  ListView1->setContextMenuPolicy(Qt::ActionsContextMenu);
  ListView1->addAction(UlozitVysledky1);
  ui::connectGuarded(UlozitVysledky1, &QAction::triggered, this, &TFormFind::UlozitVysledky1Click);
}

void TFormFind::UlozitVysledky1Click() {
  if (ListView1->rowCount() == 0) return;
  auto *dialog = new QFileDialog(this, QString::fromUtf8("Uložit výsledky"));
  dialog->setObjectName("SaveHitsDialog");
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setDirectory(QDir::current());
  dialog->setNameFilter("CSV (*.csv)");
  dialog->setDefaultSuffix("csv");
  dialog->selectFile(QString::fromUtf8("výsledky.csv"));
  ui::connectGuarded(dialog, &QFileDialog::fileSelected, this, [this](const QString &file) { saveHits(file); });
  dialog->open();
}

void TFormFind::saveHits(const QString &file) {
  catalog::replaceOutputFile(ui::encodeTyped(file), false, [this](platform::ByteSink &out) {
    out.write(catalog::hitCsvHeader());
    for (int i = 0; i < ListView1->rowCount(); ++i) {
      const ui::ListRow row = ListView1->row(i);
      const std::vector<std::string> &f = row.subItems;  // path, name, size, date, attributes
      out.write(catalog::hitCsvRow(row.caption, f.at(0), f.at(1), f.at(2), f.at(3), f.at(4)));
    }
  });
}
