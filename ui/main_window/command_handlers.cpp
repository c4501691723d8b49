// The toolbar's commands.
#include <QDesktopServices>
#include <QToolButton>
#include <QUrl>

#include "ui/main_window/main_window.h"
#include "ui/new_catalog/new_catalog_dialog.h"
#include "ui/about/about_dialog.h"
#include "ui/search/search_dialog.h"
#include "ui/duplicates/duplicates_window.h"
#include "ui/controls/font_dialog.h"
#include "ui/controls/list_control.h"
#include "ui/controls/program_info.h"

void TForm1::ToolButton_NewClick() {
  const bool read = FormCD->exec() == QDialog::Accepted;
  NactiSoubory();  // whether or not a catalog was made
  if (read) selectShelfCatalog(FormCD->readCatalogName());
}

void TForm1::NatinovCD1Click() { ToolButton_NewClick(); }

void TForm1::ToolButton_FindClick() { FormFind->exec(); }

// The duplicates window stays open beside the main window, so that copy after copy can be shown.
void TForm1::ToolButton_DupesClick() {
  FormDupes->show();
  FormDupes->raise();
  FormDupes->activateWindow();
}

void TForm1::ToolButton_Grid1Click() { ListView1->setGridLines(ToolButton_Grid1->isChecked()); }

void TForm1::ToolButton_Grid2Click() { ListView2->setGridLines(ToolButton_Grid2->isChecked()); }

void TForm1::ToolButton_LargeClick() { ListView1->setViewStyle(ui::ViewStyle::Icon); }

void TForm1::ToolButton_SmallClick() { ListView1->setViewStyle(ui::ViewStyle::SmallIcon); }

void TForm1::ToolButton_ListClick() { ListView1->setViewStyle(ui::ViewStyle::List); }

void TForm1::ToolButton_ReportClick() { ListView1->setViewStyle(ui::ViewStyle::Report); }

void TForm1::ToolButton_SetupClick() {
  // The dialog keeps the font last chosen in it, not the lists' current one.
  if (FontDialog1->exec() != QDialog::Accepted) return;
  const QFont font = FontDialog1->selectedFont();
  const QColor color = FontDialog1->selectedColor();
  for (ui::ListControl *list : {ListView1, ListView2}) {
    list->setListFont(font);
    list->setListTextColor(color);
  }
}

void TForm1::ToolButton_WWWClick() { QDesktopServices::openUrl(QUrl(QString::fromUtf8(ui::kHomePage))); }

void TForm1::ToolButton_HelpClick() { About->exec(); }
