// The hits of one search as the result areas take them: rows with pictures, or text lines.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "ui/search/hit_lines.h"
#include "ui/controls/list_control.h"

namespace ui {

// Rows are collected and handed to the result list in one go: a sorted list that takes thousands
// of rows one by one would sort over and over. Lines are collected into a source that the text
// area can show while it grows.
class HitCollector {
 public:
  explicit HitCollector(bool pictures) : m_pictures(pictures) {}

  // One hit: the catalog's name, the path of its listing and the record's fields as stored. A row
  // has the location of its catalog's disc (from the card) after them; a line has it after the
  // catalog's name.
  void add(std::string_view catalogName, std::string_view trackedPath, std::string_view name, std::string_view size,
           std::string_view date, std::string_view attr);

  bool pictures() const { return m_pictures; }
  std::size_t rowCount() const { return m_rows.size(); }
  std::size_t lineCount() const { return std::size_t(m_lines->lineCount()); }
  ListRows &rows() { return m_rows; }
  // Whether a row has a location: the column is shown then.
  bool anyLocation() const { return m_anyLocation; }
  const std::shared_ptr<HitLines> &lines() const { return m_lines; }

 private:
  bool m_pictures;
  ListRows m_rows;
  bool m_cardRead = false;
  std::string m_locationOf;  // the catalog whose card was read last, and its location
  std::string m_location;
  bool m_anyLocation = false;
  std::shared_ptr<HitLines> m_lines = std::make_shared<HitLines>();
};

}  // namespace ui
