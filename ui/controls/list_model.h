// The rows of a list control as an item model, kept in caption order.
#pragma once

#include "ui/controls/list_control.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

// Column 0 shows the caption and the picture, column c > 0 the sub-item c - 1. A rebuild decodes
// each caption and computes its collation key once (once for a run of rows with the same caption),
// into buffers shared by all rows, and sorts the row positions once: a constant number of
// allocations per rebuild, none per row.
class ListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ListModel(QObject *parent = nullptr);

  void setColumns(const std::vector<ListColumn> &columns);
  const std::vector<ListColumn> &columns() const { return m_columns; }
  // The pictures of the rows and the headings; the view's icon size decides how large they are drawn.
  void setPictures(const ImageList *pictures);

  // Replaces all rows in one reset, stably sorted by caption.
  void setRows(ListRows rows);
  ListRow row(int index) const { return m_rows.row(m_order[size_t(index)]); }
  int size() const { return int(m_order.size()); }
  // The caption as shown; for sizing the list views.
  QStringView displayCaption(int index) const;

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;

 private:
  QIcon picture(int image) const;
  void sortByKeys();

  std::vector<ListColumn> m_columns;
  ListRows m_rows;                     // in the order they were given
  std::vector<std::uint32_t> m_order;  // m_order[shown row] = position in m_rows
  // Where a row's caption text and key lie in the shared buffers. Rows whose caption is that of
  // the row before them share its text and key: a search's rows all carry one catalog's name.
  struct Caption {
    std::uint32_t textStart;
    std::uint32_t textLength;
    std::uint32_t keyStart;
    std::uint32_t keyLength;
  };
  std::string_view keyOf(std::uint32_t row) const {
    return std::string_view(m_keys).substr(m_captions[row].keyStart, m_captions[row].keyLength);
  }

  QString m_captionText;            // the display texts of the distinct captions, back to back
  std::string m_keys;               // their collation keys, likewise
  std::vector<Caption> m_captions;  // one for each row of m_rows
  const ImageList *m_pictures = nullptr;
};

}  // namespace ui
