#include "ui/controls/list_model.h"

#include "ui/controls/collation.h"
#include "ui/controls/display_cut.h"
#include "ui/controls/image_list.h"
#include "ui/controls/text_codec.h"

#include <algorithm>
#include <utility>

namespace ui {

ListModel::ListModel(QObject *parent) : QAbstractTableModel(parent) {}

void ListModel::setColumns(const std::vector<ListColumn> &columns) {
  beginResetModel();
  m_columns = columns;
  endResetModel();
}

void ListModel::setPictures(const ImageList *pictures) {
  m_pictures = pictures;
  if (!m_order.empty()) emit dataChanged(index(0, 0), index(size() - 1, 0), {Qt::DecorationRole});
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void ListModel::setRows(ListRows rows) {
  const CaptionCollator &collator = captionCollator();
  const size_t count = rows.size();
  m_captionText.clear();
  m_keys.clear();
  m_captions.clear();
  m_captions.reserve(count);
  QString caption;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && rows.caption(i) == rows.caption(i - 1)) {
      m_captions.push_back(m_captions.back());
      continue;
    }
    caption = decodeCutForDisplay(rows.caption(i));
    Caption &made = m_captions.emplace_back();
    made.textStart = std::uint32_t(m_captionText.size());
    made.textLength = std::uint32_t(caption.size());
    m_captionText.append(caption);
    made.keyStart = std::uint32_t(m_keys.size());
    collator.appendSortKey(caption, m_keys);
    made.keyLength = std::uint32_t(m_keys.size()) - made.keyStart;
  }
  beginResetModel();
  m_rows = std::move(rows);
  sortByKeys();
  endResetModel();
}

// One sort of the positions. Most comparisons are settled by the first eight key bytes, held
// beside the position so that the sort seldom reaches into the key buffer; equal keys keep the
// order in which the rows came.
void ListModel::sortByKeys() {
  struct Sorted {
    std::uint64_t head;  // the key's first eight bytes, big-endian, zero-padded
    std::uint32_t row;
  };
  const size_t count = m_rows.size();
  std::vector<Sorted> sorted(count);
  for (size_t i = 0; i < count; ++i) {
    const std::string_view key = keyOf(std::uint32_t(i));
    std::uint64_t head = 0;
    for (size_t b = 0; b < 8; ++b) head = (head << 8) | (b < key.size() ? static_cast<unsigned char>(key[b]) : 0u);
    sorted[i] = {head, std::uint32_t(i)};
  }
  const auto before = [this](const Sorted &a, const Sorted &b) {
    if (a.head != b.head) return a.head < b.head;
    // A shared key is equal without a look at its bytes.
    const bool shared = m_captions[a.row].keyStart == m_captions[b.row].keyStart;
    const int order = shared ? 0 : keyOf(a.row).compare(keyOf(b.row));
    return order != 0 ? order < 0 : a.row < b.row;
  };
  // The hits of one catalog all carry its name: they come in order, which one pass tells.
  if (!std::is_sorted(sorted.begin(), sorted.end(), before)) std::sort(sorted.begin(), sorted.end(), before);
  m_order.resize(count);
  for (size_t i = 0; i < count; ++i) m_order[i] = sorted[i].row;
}

QStringView ListModel::displayCaption(int index) const {
  const std::uint32_t row = m_order[size_t(index)];
  return QStringView(m_captionText).mid(m_captions[row].textStart, m_captions[row].textLength);
}

int ListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : size(); }

int ListModel::columnCount(const QModelIndex &parent) const {
  if (parent.isValid()) return 0;
  return std::max(1, int(m_columns.size()));
}

QIcon ListModel::picture(int image) const { return m_pictures ? m_pictures->icon(image) : QIcon(); }

QVariant ListModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= size() || index.column() >= columnCount()) return {};
  const size_t row = m_order[size_t(index.row())];
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      if (column == 0) return displayCaption(index.row()).toString();
      // Name by name: a sub-item may be a catalog path whose names differ in encoding.
      if (size_t(column - 1) < m_rows.subItemCount(row))
        return decodePathCutForDisplay(m_rows.subItem(row, size_t(column - 1)));
      return {};
    case Qt::DecorationRole:
      if (column == 0 && m_rows.image(row) >= 0) return picture(m_rows.image(row));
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
      if (column.headerImage >= 0 && m_pictures) return m_pictures->icon(column.headerImage);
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
