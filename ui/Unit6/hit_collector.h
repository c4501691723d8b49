// The hits of one search as the result areas take them: rows with pictures, or text lines.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls/list_control.h"

namespace ui {

// Hits are collected and handed to the result area in one go (or, for text lines, in batches):
// a sorted list that takes thousands of rows one by one would sort over and over.
class HitCollector {
 public:
  explicit HitCollector(bool pictures) : m_pictures(pictures) {}

  // One hit: the catalog's name, the path of its listing and the record's fields as stored.
  void add(std::string_view catalogName, const std::string &trackedPath, std::string_view name, std::string_view size,
           std::string_view date, std::string_view attr);

  bool pictures() const { return m_pictures; }
  std::size_t rowCount() const { return m_rows.size(); }
  std::size_t lineCount() const { return m_lines.size(); }
  std::vector<ListRow> &rows() { return m_rows; }
  QStringList &lines() { return m_lines; }

 private:
  bool m_pictures;
  std::vector<ListRow> m_rows;
  QStringList m_lines;
  std::string m_prefixKey;  // the catalog name, the separator and the path of m_linePrefix
  QString m_linePrefix;     // the same as shown
};

}  // namespace ui
