/*
 * Decides whether a catalog record answers a find query; mayMatchIn looks at a whole file's bytes
 * first, and matches then judges single records.
 */
#include "cli/find_query.h"

namespace cli {

// m_narrowing is built from the member because the parameter has been moved from by then; this
// needs m_narrowingSettings to stay declared before it.
FindQuery::FindQuery(std::vector<std::string> typedPatterns, std::vector<RecordFilter> filters,
                     catalog::SearchFilterSettings narrowing)
    : m_typed(std::move(typedPatterns)),
      m_filters(std::move(filters)),
      m_narrowingSettings(std::move(narrowing)),
      m_narrowing(m_narrowingSettings) {
  for (const std::string &typed : m_typed) m_patterns.push_back(std::make_unique<catalog::SearchPattern>(typed));
}

// All the tests must pass, and the first that fails ends the work. Names are compared in their
// table form, a directory's with brackets.
bool FindQuery::matches(const FoundRecord &found) {
  if (found.record.end) return false;
  for (const auto &pattern : m_patterns)
    if (!pattern->matches(found.tableName)) return false;
  for (const RecordFilter &filter : m_filters)
    if (!filter(found)) return false;
  const catalog::CatalogRecord &r = found.record;
  return m_narrowing.passes(found.tableName, r.size.view(), r.date.view(), r.attr.view());
}

// One pattern that cannot occur is enough to rule out the file, as a name has to match them all.
// True is only a maybe.
bool FindQuery::mayMatchIn(std::string_view fileBytes) const {
  for (const auto &pattern : m_patterns)
    if (!pattern->mayMatchIn(fileBytes)) return false;
  return true;
}

}  // namespace cli
