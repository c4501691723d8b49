#include "ui/app/startup.h"

#include "ui/Unit1/main_window.h"
#include "ui/Unit4/new_catalog_dialog.h"
#include "ui/Unit5/about_dialog.h"
#include "ui/Unit6/search_dialog.h"
#include "ui/Unit7/delete_confirmation.h"
#include "ui/Unit8/change_report.h"
#include "ui/Unit9/duplicates_window.h"
#include "ui/controls/design_font.h"

namespace ui {

void createWindows() {
  ui::useDesignFamilyEverywhere();
  // The main window's start-up runs inside its construction and must not use any dialog.
  Form1 = new TForm1;
  FormCD = new TFormCD(Form1);
  About = new TAbout(Form1);
  FormFind = new TFormFind(Form1);
  Form7 = new TForm7(Form1);
  FormDupes = new TFormDupes(Form1);
  FormChanges = new TFormChanges(Form1);
}

void destroyWindows() {
  delete Form1;  // owns the dialogs
  Form1 = nullptr;
  FormCD = nullptr;
  About = nullptr;
  FormFind = nullptr;
  Form7 = nullptr;
  FormDupes = nullptr;
  FormChanges = nullptr;
}

}  // namespace ui
