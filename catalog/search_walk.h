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
  bool matches(SearchPattern &pattern) { return mayMatch(pattern) && pattern.matches(record().Name); }
  // Whether record() matches the pattern and passes the filter of a narrowed search.
  bool matches(SearchQuery &query) {
    const TRec &r = record();
    return mayMatch(query.pattern()) && query.matches(r.Name, r.Size.view(), r.Date.view(), r.Attr.view());
  }

  // The tracking step for record(), then on to the next record.
  void advance() {
    trackRecord(record(), m_trackedPath);
    ++m_index;
  }
  // The same, then on past the records whose names cannot match the pattern either, as far as
  // the walk has looked ahead: a search that tests every record with matches() finds the same.
  void advance(const SearchPattern &pattern) {
    advance();
    if (m_blockPattern == &pattern && !m_blockMayMatch) passOverBlock();
  }
  void advance(const SearchQuery &query) { advance(query.pattern()); }

 private:
  // Most searches match few names: the names of a block of records are first looked through
  // together, at the speed of a byte scan, and in a block where no name can match, no name is
  // tested on its own.
  static constexpr std::int32_t kBlockRecords = 1024;
  bool mayMatch(const SearchPattern &pattern) {
    if (m_index >= m_blockEnd || &pattern != m_blockPattern) lookThroughBlock(pattern);
    return m_blockMayMatch;
  }
  void lookThroughBlock(const SearchPattern &pattern);
  // Up to the end of a block in which no name can match, with the tracking steps. A directory
  // whose whole listing lies inside the block is passed over at once: its tracking steps leave
  // the path as it was.
  void passOverBlock();

  std::int32_t m_index;
  std::string m_trackedPath;
  std::int32_t m_blockEnd = 0;  // the records from m_index up to here answer as m_blockMayMatch
  bool m_blockMayMatch = true;
  const SearchPattern *m_blockPattern = nullptr;
};

}  // namespace catalog
