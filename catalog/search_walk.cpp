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

void SearchWalk::passOverBlock() {
  // A directory name with a backslash in it is cut back as two levels, so that its listing
  // changes the path: such a catalog is tracked step by step.
  const bool listingsKeepThePath = RecordNames.directoryNamesWithoutBackslash();
  while (m_index < m_blockEnd && inRange()) {
    const TRec &r = record();
    if (listingsKeepThePath && isDirectory(r) && r.Next > m_index + 1 && r.Next <= m_blockEnd)
      m_index = r.Next;
    else
      advance();
  }
}

}  // namespace catalog
