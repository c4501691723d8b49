#include "ui/app/startup.h"

#include "ui/main_window/main_window.h"
#include "ui/new_catalog/new_catalog_dialog.h"
#include "ui/about/about_dialog.h"
#include "ui/search/search_dialog.h"
#include "ui/delete_confirmation/delete_confirmation.h"
#include "ui/change_report/change_report.h"
#include "ui/duplicates/duplicates_window.h"
#include "ui/controls/design_font.h"
#include "ui/controls/error_box.h"
#include "ui/controls/screen_fit.h"

namespace ui {

void createWindows() {
  ui::useDesignFamilyEverywhere();
  ui::keepWindowsOnScreen();
  // The main window's start-up runs inside its construction and must not use any dialog.
  Form1 = new TForm1;
  FormCD = new TFormCD(Form1);
  About = new TAbout(Form1);
  FormFind = new TFormFind(Form1);
  Form7 = new TForm7(Form1);
  FormDupes = new TFormDupes(Form1);
  FormChanges = new TFormChanges(Form1);
  // The update look and the change report tell the main window what it must show; they do not
  // call into it.
  QObject::connect(FormCD, &TFormCD::updateClosed, Form1, &TForm1::updateClosed);
  QObject::connect(FormChanges, &TFormChanges::catalogRestored, Form1, &TForm1::catalogFileReplaced);
  ui::connectGuarded(FormChanges, &TFormChanges::entryWanted, FormChanges,
                     [](const std::string &directory, const std::string &name, const std::string &catalogName) {
                       Form1->showHit(directory, name, &catalogName);
                     });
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
