// The walk of one name search over the listing of CurrentPath and every listing nested in it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/records.h"
#include "catalog/search_filter.h"
#include "catalog/search_pattern.h"

namespace catalog {

// A cursor over the records that a search examines, in table order. It starts where the listing
// of CurrentPath begins and ends after that listing's own end record (TrackedPath is then shorter
// than CurrentPath), or before record RecordCount, which is never examined. Each record is first
// tested and only then tracked, so a directory is reported under its parent's path.
// Reads Records, RecordCount and CurrentPath; changes none of them.
class SearchWalk {
 public:
  SearchWalk();  // one LocateDirectory walk: O(records before the listing)

  bool inRange() const { return m_index < RecordCount && CurrentPath.size() <= m_trackedPath.size(); }

  std::int32_t index() const { return m_index; }  // the record examined next (1-based)
  const TRec &record() const { return Records[m_index]; }
  // The path of the listing that record() belongs to: "" or "A\B\" (bytes).
  const std::string &trackedPath() const { return m_trackedPath; }

  // Whether record()'s name matches the typed pattern, in the encoding the name is shown in.
  bool matches(SearchPattern &pattern) const { return pattern.matches(record().Name); }
  // Whether record() matches the pattern and passes the filter of a narrowed search.
  bool matches(SearchQuery &query) const {
    const TRec &r = record();
    return query.matches(r.Name, r.Size.view(), r.Date.view(), r.Attr.view());
  }

  // The tracking step for record(), then on to the next record.
  void advance();

 private:
  std::int32_t m_index;
  std::string m_trackedPath;
};

}  // namespace catalog
