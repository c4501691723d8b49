// The rows of a list control as an item model, kept in caption order.
#pragma once

#include "ui/controls/list_control.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>

#include <vector>

namespace ui {

// Column 0 shows the caption and the picture, column c > 0 the sub-item c - 1. The captions'
// display texts and sort keys are computed once per row when the rows are set.
class ListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ListModel(QObject *parent = nullptr);

  void setColumns(const std::vector<ListColumn> &columns);
  const std::vector<ListColumn> &columns() const { return m_columns; }
  void setImageLists(const ImageList *small, const ImageList *large);
  // The large pictures serve the large-icon view, the small ones every other view.
  void setLargePictures(bool large);

  // Replaces all rows in one reset, stably sorted by caption.
  void setRows(std::vector<ListRow> rows);
  const ListRow &row(int index) const { return m_rows[size_t(index)]; }
  int size() const { return int(m_rows.size()); }
  // The caption as shown; for sizing the list views.
  const QString &displayCaption(int index) const { return m_captions[size_t(index)]; }

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;

 private:
  QIcon picture(int image) const;

  std::vector<ListColumn> m_columns;
  std::vector<ListRow> m_rows;      // in caption order
  std::vector<QString> m_captions;  // display texts of the captions, parallel to m_rows
  const ImageList *m_small = nullptr;
  const ImageList *m_large = nullptr;
  bool m_largePictures = false;
};

}  // namespace ui
