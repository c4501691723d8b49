// The About dialog: the program's notes in a read-only, scrolling text.
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

class TAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TAbout(QWidget *parent = nullptr);

  // The seventeen lines of the notes, blank lines included.
  static QStringList noteLines();

  QPlainTextEdit *Memo1 = nullptr;
};

// The one instance, created at start-up.
extern TAbout *About;
