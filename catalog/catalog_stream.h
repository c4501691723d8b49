// Reading a catalog file record by record, as the loader fills the table, without the table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/records.h"
#include "platform/text_file.h"

namespace catalog {

// The records that LoadCatalog would put into Records, one at a time and in table order, each
// with the path of the listing it belongs to, as the search of the loaded catalog tracks it from
// the root. The lines are split by the one catalog reader, and the same rules decide what a
// record is: a damaged file gives the records the loader would give, and the stream ends where
// the loader stops (the root's end record, the end of the data, or the table's capacity).
// It holds one reader block and the current record, never the catalog, so that a search can
// read catalog after catalog with one stream. Opening and reading throw platform::IoError.
class CatalogStream {
 public:
  // Starts a catalog: opens the file and passes over the two header lines.
  void open(const std::string &fileName);
  void close() noexcept { m_in.close(); }

  // Steps to the next record, after applying the current one to the tracked path; false when
  // the loader would have kept no further record.
  bool next();

  std::int32_t index() const { return m_index; }  // as in the table: 1 for the first record
  // The name as the table stores it: a directory's in brackets, empty for an end record.
  std::string_view name() const { return m_name; }
  const FixedText<11> &size() const { return m_size; }
  const FixedText<19> &date() const { return m_date; }
  const FixedText<5> &attr() const { return m_attr; }
  bool isDirectory() const { return !m_attr.empty() && m_attr.front() == 'd'; }
  // The path of the listing the current record belongs to: "" or "A\B\" (bytes).
  const std::string &trackedPath() const { return m_trackedPath; }

 private:
  platform::TextReader m_in;
  std::string m_spill;  // a line that runs across reader blocks
  std::string m_name;
  FixedText<11> m_size;
  FixedText<19> m_date;
  FixedText<5> m_attr;
  std::string m_trackedPath;
  std::int32_t m_index = 0;
  std::int32_t m_openListings = 0;  // directory listings begun and not yet closed
  bool m_ended = true;              // the root's end record has been read, or the data ended
};

}  // namespace catalog
