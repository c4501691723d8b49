// What find asks of each record: every pattern matches its name, and every filter accepts it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/record_reader.h"
#include "catalog/search_filter.h"
#include "catalog/search_pattern.h"

namespace cli {

// A record as find examines it.
struct FoundRecord {
  const catalog::CatalogRecord &record;  // as the file gives it: a directory's name without brackets
  std::string_view tableName;            // the name as the record table keeps it (brackets)
  const std::string &trackedPath;        // its listing's catalog path: "" or "A\B\" (bytes)
};

// A further condition on a record beside the name patterns (size, date, kind, ...).
using RecordFilter = std::function<bool(const FoundRecord &)>;

// One query, evaluated record by record. Each search thread holds its own copy: the patterns
// keep buffers of their own.
class FindQuery {
 public:
  // `narrowing` is the search dialog's filter: names left out, sizes, dates, groups, kinds.
  FindQuery(std::vector<std::string> typedPatterns, std::vector<RecordFilter> filters,
            catalog::SearchFilterSettings narrowing = {});
  FindQuery(const FindQuery &other) : FindQuery(other.m_typed, other.m_filters, other.m_narrowingSettings) {}
  FindQuery &operator=(const FindQuery &) = delete;

  // The name test of the search dialog for every pattern (a name must match all), then the
  // filters and the narrowing. An end record never matches.
  bool matches(const FoundRecord &found);

  // False when no record of a catalog file of these bytes can match (see
  // catalog::SearchPattern::mayMatchIn): every pattern must occur in it.
  bool mayMatchIn(std::string_view fileBytes) const;

 private:
  std::vector<std::string> m_typed;
  std::vector<std::unique_ptr<catalog::SearchPattern>> m_patterns;
  std::vector<RecordFilter> m_filters;
  catalog::SearchFilterSettings m_narrowingSettings;
  catalog::SearchFilter m_narrowing;
};

}  // namespace cli
