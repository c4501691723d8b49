// What find asks of each record: every pattern matches its name (or its whole path), no
// excluded pattern does, and every filter accepts it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/name_matcher.h"
#include "catalog/record_test.h"
#include "catalog/search_filter.h"

namespace cli {

// A record as find examines it.
using FoundRecord = catalog::SearchedRecord;

// A further condition on a record beside the name patterns (size, date, kind, ...).
using RecordFilter = std::function<bool(const FoundRecord &)>;

using Matchers = std::vector<std::unique_ptr<catalog::NameMatcher>>;

// What the patterns are tested on.
enum class MatchTarget {
  kName,  // the entry's name
  kPath,  // CATALOG:PATH/NAME as the text form prints it at a terminal
};

// One query, evaluated record by record. Each search thread holds its own copy: the matchers
// keep buffers of their own.
class FindQuery : public catalog::RecordTest {
 public:
  // `narrowing` is the search dialog's filter (sizes, dates, groups, kinds); names left out are
  // `excluded`, tested by the same rules as the patterns.
  FindQuery(Matchers patterns, Matchers excluded, std::vector<RecordFilter> filters,
            catalog::SearchFilterSettings narrowing = {}, MatchTarget target = MatchTarget::kName);
  FindQuery(const FindQuery &other);
  FindQuery &operator=(const FindQuery &) = delete;

  std::unique_ptr<catalog::RecordTest> clone() const override { return std::make_unique<FindQuery>(*this); }

  // The catalog whose records come next (its name's bytes), for the path target.
  void beginCatalog(std::string_view name) override;

  // Every pattern (a name must match all), no excluded one, then the filters and the
  // narrowing.
  bool matches(const FoundRecord &found) override;

  // False when no record of a catalog file of these bytes can match: every pattern must be
  // able to match one there (see catalog::NameMatcher::mayMatchIn). A path can match by its
  // catalog's name, which is no part of the file: then true.
  bool mayMatchIn(std::string_view fileBytes) const override;

 private:
  // Whether one of the matchers gives `wanted`.
  static bool anyMatches(Matchers &matchers, std::string_view tableName, std::string_view storedName, bool wanted);

  Matchers m_patterns;
  Matchers m_excluded;
  std::vector<RecordFilter> m_filters;
  catalog::SearchFilterSettings m_narrowingSettings;
  catalog::SearchFilter m_narrowing;
  MatchTarget m_target;
  std::string m_catalog;  // shown, with its ":"
  std::string m_path;     // the path target's text, rebuilt for each record
};

// Each matcher's own copy.
Matchers cloned(const Matchers &matchers);

}  // namespace cli
