// The search dialog: a star pattern over the open catalog below the current directory.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class ListControl;
class TextLinesView;
class UpDown;
}  // namespace ui

class TFormFind : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFind(QWidget *parent = nullptr);

  // The search over the listing of CurrentPath and every listing below it. Reads the pattern,
  // the mode and the limit from the controls; writes the hits into ListView1 (picture mode) or
  // Memo1 (text mode) and the progress into Edit2.
  void Hledane();

  // Handlers.
  void FormActivate();
  void FormClose();
  void FormResize();
  void Edit1KeyPress(int key);
  void Button_HledejClick();
  void CheckBox1Click();
  void ListView1DblClick();
  void ListView1KeyPress(int key);

  // The number of hit lines in Memo1.
  int memoLineCount() const;

  // Closing by any way (the window's close control, Escape, the jump to a hit) runs FormClose.
  void done(int result) override;

  // Controls, under the names of the design.
  QLineEdit *Edit1 = nullptr;  // the pattern
  QPushButton *Button_Hledej = nullptr;
  QCheckBox *CheckBox1 = nullptr;  // on: picture mode
  QLabel *Label2 = nullptr;
  QLineEdit *Edit3 = nullptr;  // the limit as text
  ui::UpDown *UpDown1 = nullptr;
  QLabel *Label3 = nullptr;
  QLineEdit *Edit4 = nullptr;  // the number of hits
  QLabel *Label1 = nullptr;    // "Vyhledávám ...", seen while both result areas are hidden
  QLineEdit *Edit2 = nullptr;  // the progress
  ui::ListControl *ListView1 = nullptr;  // hits with pictures
  ui::TextLinesView *Memo1 = nullptr;    // hits as text lines

 protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void createControls();
  void createResultAreas();
  void fitSecondRow();
  void setTabOrders();
  void clearResults();
};

// The single instance, created at start-up as the fourth window.
extern TFormFind *FormFind;
