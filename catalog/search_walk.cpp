#include "catalog/search_walk.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "catalog/record_names.h"

namespace catalog {

SearchWalk::SearchWalk() {
  Location start = LocateDirectory();
  m_index = start.start;
  m_trackedPath = std::move(start.TrackedPath);
}

void SearchWalk::lookThroughBlock(const SearchPattern &pattern) {
  m_blockPattern = &pattern;
  m_blockEnd = std::min(m_index + kBlockRecords, RecordCount);
  const std::optional<std::string_view> names = RecordNames.namesOf(m_index, m_blockEnd - 1);
  m_blockMayMatch = !names || pattern.mayMatchIn(*names);
}

}  // namespace catalog
