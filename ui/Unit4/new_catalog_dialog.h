// The new-catalog dialog: names a catalog, picks a drive and reads the drive into a catalog file.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class TFormCD : public QDialog {
  Q_OBJECT

 public:
  explicit TFormCD(QWidget *parent = nullptr);

  // Fills the drive list from the drive table; runs once, from the constructor.
  void FormCreate();
  // Shows the input look; runs at every opening, not on returning from the error box.
  void FormActivate();
  // "Proveď": reads the chosen drive into the catalog named in Edit1, then closes the dialog.
  // On an input/output error the error box is shown and the dialog stays in its scanning look.
  void Button1Click();

  // Controls, under the names of the design.
  QLabel *Label1 = nullptr;
  QLineEdit *Edit1 = nullptr;  // catalog name
  QLabel *Label2 = nullptr;
  QLineEdit *Edit2 = nullptr;  // description
  QLabel *Label3 = nullptr;
  QLineEdit *Edit3 = nullptr;  // owner
  QLabel *Label4 = nullptr;
  QComboBox *ComboBox1 = nullptr;  // drive; only the first character counts
  QPushButton *Button1 = nullptr;
  QLabel *Label5 = nullptr;  // the wait text

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void createControls();
  // Input look (inputs shown, wait text hidden) or scanning look (only the wait text shown).
  void setScanningLook(bool scanning);
};

// The single instance, created at start-up after the main window.
extern TFormCD *FormCD;
