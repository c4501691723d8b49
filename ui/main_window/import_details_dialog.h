// The import's second step: the new catalog's name, description and owner.
#pragma once

#include <QDialog>

class QLineEdit;

class TImportDetails : public QDialog {
  Q_OBJECT

 public:
  // `description` is the proposed description ("ncdu: ROOT").
  TImportDetails(QWidget *parent, const QString &description);

  QLineEdit *EditName = nullptr;
  QLineEdit *EditDescription = nullptr;
  QLineEdit *EditOwner = nullptr;
};
