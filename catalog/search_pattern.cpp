#include "catalog/search_pattern.h"

#include <optional>
#include <utility>

#include "catalog/name_encoding.h"
#include "catalog/search.h"

namespace catalog {

namespace {

std::optional<std::string> upperWindows1250(std::string_view typed) {
  std::optional<std::string> text = windows1250FromUtf8(typed);
  if (text) *text = UpperStr(*text);
  return text;
}

}  // namespace

SearchPattern::SearchPattern(std::string_view typed) : SearchPattern(UpperStr(typed), upperWindows1250(typed)) {}

SearchPattern::SearchPattern(std::string utf8, std::optional<std::string> windows1250)
    : m_utf8(std::move(utf8)),
      m_windows1250(windows1250.value_or(std::string())),
      m_utf8Stars(ParseStarPattern(m_utf8)),
      m_windows1250Stars(ParseStarPattern(m_windows1250)),
      m_windows1250Exists(windows1250.has_value()),
      m_sameInBoth(m_windows1250Exists && m_utf8 == m_windows1250) {}

bool SearchPattern::matches(std::string_view name) {
  if (name.empty()) return false;  // end records never match: no need to upper-case them
  const std::string_view upper = UpperStr(name, m_upperName);
  if (m_sameInBoth) return MatchStarPattern(m_utf8Stars, upper);
  // Where both forms give the same answer, the name's encoding does not matter; it is looked
  // at only for the few names that one form matches and the other does not.
  const bool byUtf8 = MatchStarPattern(m_utf8Stars, upper);
  const bool byWindows1250 = m_windows1250Exists && MatchStarPattern(m_windows1250Stars, upper);
  if (byUtf8 == byWindows1250) return byUtf8;
  return IsValidUtf8(name) ? byUtf8 : byWindows1250;
}

}  // namespace catalog
