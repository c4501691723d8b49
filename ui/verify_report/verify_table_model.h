// A verify's findings as the rows of the verify window's list.
#pragma once

#include <QAbstractTableModel>

#include "catalog/disc_verify.h"

class VerifyTableModel : public QAbstractTableModel {
 public:
  enum Column { kKind, kPath, kSize, kError, kColumns };

  explicit VerifyTableModel(QObject *parent) : QAbstractTableModel(parent) {}

  // Shows `report`, which outlives the rows (nullptr: none).
  void setReport(const catalog::VerifyReport *report);

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  QVariant data(const QModelIndex &index, int role) const override;

 private:
  const catalog::VerifyReport *m_report = nullptr;
};
