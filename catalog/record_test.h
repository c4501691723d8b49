// What a search over whole catalog files asks of each record: the one interface between the
// shelf search and the rules of a pattern (the search dialog's, or the command line's).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "catalog/search_filter.h"
#include "catalog/tree_sink.h"

namespace catalog {

// A record as a search tests it.
struct SearchedRecord {
  const TreeEntry &entry;      // as stored; its parentPath is the catalog path of its listing
  std::string_view tableName;  // the name as the record table keeps it: a directory's in brackets
};

// The test of one search. It holds buffers: each worker tests with its own clone().
class RecordTest {
 public:
  virtual ~RecordTest() = default;
  virtual std::unique_ptr<RecordTest> clone() const = 0;
  // The catalog whose records come next, by its name's bytes.
  virtual void beginCatalog(std::string_view catalogName) { (void)catalogName; }
  // False when no record of a catalog file of these bytes can pass; true says nothing.
  virtual bool mayMatchIn(std::string_view fileBytes) const = 0;
  virtual bool matches(const SearchedRecord &record) = 0;
};

// The search dialog's test: its star pattern (typed, UTF-8) on the table's form of the name,
// then its filter row.
std::unique_ptr<RecordTest> dialogRecordTest(std::string typedPattern, SearchFilterSettings filter = {});

}  // namespace catalog
