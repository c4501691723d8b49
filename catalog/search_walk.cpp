#include "catalog/search_walk.h"

namespace catalog {

SearchWalk::SearchWalk() {
  Location start = LocateDirectory();
  m_index = start.start;
  m_trackedPath = std::move(start.TrackedPath);
}

bool SearchWalk::matches(std::string_view bytePattern) const {
  SearchPattern pattern(bytePattern, bytePattern);
  return pattern.matches(record().Name);
}

void SearchWalk::advance() {
  trackRecord(record(), m_trackedPath);
  ++m_index;
}

}  // namespace catalog
