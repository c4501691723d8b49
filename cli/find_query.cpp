/*
 * Decides for one record at a time whether find reports it. A search calls beginCatalog before a
 * catalog's records, then matches for each; mayMatchIn can rule out a whole file beforehand. For
 * the path target, matches rebuilds the shown path in a member buffer, so one object must not
 * serve two threads.
 */
#include "cli/find_query.h"

#include "catalog/name_encoding.h"

namespace cli {

Matchers cloned(const Matchers &matchers) {
  Matchers copies;
  for (const auto &matcher : matchers) copies.push_back(matcher->clone());
  return copies;
}

// The filter is built from the member, as the parameter has been moved from by then;
// m_narrowingSettings must therefore stay declared before m_narrowing.
FindQuery::FindQuery(Matchers patterns, Matchers excluded, std::vector<RecordFilter> filters,
                     catalog::SearchFilterSettings narrowing, MatchTarget target)
    : m_patterns(std::move(patterns)),
      m_excluded(std::move(excluded)),
      m_filters(std::move(filters)),
      m_narrowingSettings(std::move(narrowing)),
      m_narrowing(m_narrowingSettings),
      m_target(target) {}

// The catalog's text is not carried over: a copy needs its own beginCatalog before it matches
// paths.
FindQuery::FindQuery(const FindQuery &other)
    : FindQuery(cloned(other.m_patterns), cloned(other.m_excluded), other.m_filters, other.m_narrowingSettings,
                other.m_target) {}

void FindQuery::beginCatalog(std::string_view name) {
  if (m_target == MatchTarget::kPath) m_catalog = catalog::displayUtf8(name) + ":";
}

// Asking for `wanted` false finds a pattern that fails, true an exclusion that hits. An empty list
// gives false, so it rejects nothing.
bool FindQuery::anyMatches(Matchers &matchers, std::string_view tableName, std::string_view storedName, bool wanted) {
  for (const auto &matcher : matchers)
    if (matcher->matches(tableName, storedName) == wanted) return true;
  return false;
}

bool FindQuery::matches(const FoundRecord &found) {
  const catalog::TreeEntry &entry = found.entry;
  std::string_view tableName = found.tableName, storedName = entry.name;
  if (m_target == MatchTarget::kPath) {
    m_path.assign(m_catalog).append(catalog::displayJoinedPath(entry.parentPath));
    // Folders A and B in DISC1 give "DISC1:A/B/a.zip"; an entry in the root gets no slash,
    // "DISC1:a.zip".
    if (!entry.parentPath.empty()) m_path.push_back('/');
    m_path.append(catalog::displayUtf8(entry.name));
    tableName = storedName = m_path;
  }
  if (anyMatches(m_patterns, tableName, storedName, false)) return false;  // one that does not
  if (anyMatches(m_excluded, tableName, storedName, true)) return false;
  for (const RecordFilter &filter : m_filters)
    if (!filter(found)) return false;
  // Takes the record's own table name, as the local one may hold the whole path by now.
  return m_narrowing.passes(found.tableName, entry.sizeLine, entry.date, entry.attr);
}

bool FindQuery::mayMatchIn(std::string_view fileBytes) const {
  if (m_target == MatchTarget::kPath) return true;
  // One impossible pattern rules the file out, since all must match. Exclusions and filters are
  // left aside: they can only reject, so ignoring them never skips a file with hits.
  for (const auto &pattern : m_patterns)
    if (!pattern->mayMatchIn(fileBytes)) return false;
  return true;
}

}  // namespace cli
