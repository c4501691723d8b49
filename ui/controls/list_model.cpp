#include "ui/controls/list_model.h"

#include "ui/controls/collation.h"
#include "ui/controls/image_list.h"
#include "ui/controls/text_codec.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace ui {

ListModel::ListModel(QObject *parent) : QAbstractTableModel(parent) {}

void ListModel::setColumns(const std::vector<ListColumn> &columns) {
  beginResetModel();
  m_columns = columns;
  endResetModel();
}

void ListModel::setImageLists(const ImageList *small, const ImageList *large) {
  m_small = small;
  m_large = large;
  if (!m_rows.empty()) emit dataChanged(index(0, 0), index(size() - 1, 0), {Qt::DecorationRole});
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void ListModel::setLargePictures(bool large) {
  if (m_largePictures == large) return;
  m_largePictures = large;
  if (!m_rows.empty()) emit dataChanged(index(0, 0), index(size() - 1, 0), {Qt::DecorationRole});
}

// Each caption is decoded and given its collation key once; one stable sort of the positions
// then orders the rows, so equal captions keep the order in which they came.
void ListModel::setRows(std::vector<ListRow> rows) {
  const CaptionCollator &collator = captionCollator();
  const size_t count = rows.size();
  std::vector<QString> captions(count);
  std::vector<QByteArray> keys(count);
  for (size_t i = 0; i < count; ++i) {
    captions[i] = decodeForDisplay(rows[i].caption);
    keys[i] = collator.sortKey(captions[i]);
  }
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });

  beginResetModel();
  m_rows.clear();
  m_captions.clear();
  m_rows.reserve(count);
  m_captions.reserve(count);
  for (const size_t from : order) {
    m_rows.push_back(std::move(rows[from]));
    m_captions.push_back(std::move(captions[from]));
  }
  endResetModel();
}

int ListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : size(); }

int ListModel::columnCount(const QModelIndex &parent) const {
  if (parent.isValid()) return 0;
  return std::max(1, int(m_columns.size()));
}

QIcon ListModel::picture(int image) const {
  const ImageList *list = m_largePictures && m_large ? m_large : m_small;
  return list ? list->icon(image) : QIcon();
}

QVariant ListModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= size() || index.column() >= columnCount()) return {};
  const size_t r = size_t(index.row());
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      if (column == 0) return m_captions[r];
      // Name by name: a sub-item may be a catalog path whose names differ in encoding.
      if (size_t(column - 1) < m_rows[r].subItems.size()) return decodePathForDisplay(m_rows[r].subItems[size_t(column - 1)]);
      return {};
    case Qt::DecorationRole:
      if (column == 0 && m_rows[r].image >= 0) return picture(m_rows[r].image);
      return {};
    case Qt::TextAlignmentRole:
      // The first column's plain left alignment is left to the view, so that the icon views
      // can centre their captions under the pictures.
      if (size_t(column) < m_columns.size() && (column > 0 || m_columns[0].alignment != Qt::AlignLeft))
        return int(m_columns[size_t(column)].alignment | Qt::AlignVCenter);
      return {};
    default:
      return {};
  }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= m_columns.size()) return {};
  const ListColumn &column = m_columns[size_t(section)];
  switch (role) {
    case Qt::DisplayRole:
      return column.caption;
    case Qt::DecorationRole:
      if (column.headerImage >= 0 && m_small) return m_small->icon(column.headerImage);
      return {};
    case Qt::TextAlignmentRole:
      return int(column.alignment | Qt::AlignVCenter);
    default:
      return {};
  }
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace ui
