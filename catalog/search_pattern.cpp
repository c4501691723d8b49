#include "catalog/search_pattern.h"

#include "catalog/search.h"

#include <cstdint>
#include <cstring>

namespace catalog {

namespace {

// The number of continuation bytes after a lead byte, and the range the first of them must lie
// in (which rules out overlong forms, surrogates and code points above U+10FFFF); 0 continuation
// bytes with lo > hi marks a byte that cannot start a character.
struct LeadRule {
  int continuations;
  unsigned char lo, hi;
};

LeadRule leadRule(unsigned char lead) {
  if (lead < 0x80) return {0, 1, 0};
  if (lead < 0xC2) return {-1, 1, 0};  // a continuation byte, or an overlong 2-byte lead
  if (lead < 0xE0) return {1, 0x80, 0xBF};
  if (lead == 0xE0) return {2, 0xA0, 0xBF};
  if (lead == 0xED) return {2, 0x80, 0x9F};
  if (lead < 0xF0) return {2, 0x80, 0xBF};
  if (lead == 0xF0) return {3, 0x90, 0xBF};
  if (lead < 0xF4) return {3, 0x80, 0xBF};
  if (lead == 0xF4) return {3, 0x80, 0x8F};
  return {-1, 1, 0};
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
  const auto *end = p + bytes.size();
  while (p < end) {
    // Most names are mostly ASCII: eight such bytes are passed over at once.
    std::uint64_t word;
    if (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ULL) == 0)) {
      p += 8;
      continue;
    }
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const LeadRule rule = leadRule(*p);
    if (rule.continuations < 0 || end - p <= rule.continuations) return false;
    if (p[1] < rule.lo || p[1] > rule.hi) return false;
    for (int i = 2; i <= rule.continuations; ++i)
      if (!isContinuation(p[i])) return false;
    p += 1 + rule.continuations;
  }
  return true;
}

SearchPattern::SearchPattern(std::string_view utf8, std::optional<std::string_view> windows1250)
    : m_utf8(UpperStr(utf8)),
      m_windows1250(windows1250 ? UpperStr(*windows1250) : std::string()),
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
