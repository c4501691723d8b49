#include "catalog/search_walk.h"

#include "catalog/search.h"

namespace catalog {

SearchWalk::SearchWalk() {
  Location start = LocateDirectory();
  m_index = start.start;
  m_trackedPath = std::move(start.TrackedPath);
}

bool SearchWalk::matches(std::string_view upperPattern) const {
  const std::string_view name = record().Name;
  // End records never match; skipping them here saves the upper-casing of an empty name.
  if (name.empty()) return false;
  return MatchName(upperPattern, UpperStr(name));
}

void SearchWalk::advance() {
  trackRecord(record(), m_trackedPath);
  ++m_index;
}

}  // namespace catalog
