#include "catalog/search_walk.h"

namespace catalog {

SearchWalk::SearchWalk() {
  Location start = LocateDirectory();
  m_index = start.start;
  m_trackedPath = std::move(start.TrackedPath);
}

void SearchWalk::advance() {
  trackRecord(record(), m_trackedPath);
  ++m_index;
}

}  // namespace catalog
