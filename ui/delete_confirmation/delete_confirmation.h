// The delete confirmation: asks "Ano" or "Ne" and leaves the answer in DeleteConfirmed.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TForm7 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm7(QWidget *parent = nullptr);

  QLabel *Label1 = nullptr;
  QPushButton *Button1 = nullptr;  // "Ano"
  QPushButton *Button2 = nullptr;  // "Ne"

  void Button1Click();
  void Button2Click();

 protected:
  // Neither button is a default or cancel button: Enter presses the focused button, Escape nothing.
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;
};

// The answer of the last confirmation: true only after "Ano". The caller sets it to false
// before showing the dialog, so the close box answers "no".
extern bool DeleteConfirmed;

// The one instance, created at start-up.
extern TForm7 *Form7;
