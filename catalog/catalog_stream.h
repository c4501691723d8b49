// Reading a catalog file record by record, as the loader fills the table, without the table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/record_reader.h"
#include "catalog/records.h"

namespace catalog {

// The records that LoadCatalog would put into Records, one at a time and in table order, each
// with the path of the listing it belongs to, as the search of the loaded catalog tracks it from
// the root. The records come from the one record reader, as the loader's do: a damaged file gives
// the records the loader would give, and the stream ends where the loader stops (the root's end
// record, the end of the data, or the table's capacity).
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
  const FixedText<11> &size() const { return m_record.size; }
  const FixedText<19> &date() const { return m_record.date; }
  const FixedText<5> &attr() const { return m_record.attr; }
  bool isDirectory() const { return m_record.directory; }
  // The path of the listing the current record belongs to: "" or "A\B\" (bytes).
  const std::string &trackedPath() const { return m_trackedPath; }

 private:
  RecordReader m_in;
  CatalogRecord m_record;
  std::string m_name;
  std::string m_trackedPath;
  std::int32_t m_index = 0;
};

}  // namespace catalog
