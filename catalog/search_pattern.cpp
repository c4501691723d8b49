#include "catalog/search_pattern.h"

#include <algorithm>
#include <cstring>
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

unsigned char fold(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// How often a byte of a text stands in names, roughly, as the cost of looking for it: the
// letters of Czech and English from the most to the least frequent, a letter costing two looks
// (both cases); the lead bytes of Czech letters in UTF-8, blanks and the usual separators are
// everywhere; other bytes are rare.
int commonness(char byte) {
  constexpr std::string_view kLettersByFrequency = "EAOINTSRLKDMCPUVHYBZGJFWXQ";
  const auto c = static_cast<unsigned char>(fold(static_cast<unsigned char>(byte)));
  if (const std::size_t rank = kLettersByFrequency.find(char(c)); rank != std::string_view::npos)
    return 40 + 2 * int(kLettersByFrequency.size() - rank) * 4;
  if (c >= '0' && c <= '9') return 100;
  if (c == ' ' || c == '.' || c == '-' || c == '_' || (c >= 0xC3 && c <= 0xC5)) return 250;
  if (c >= 0x80) return 60;
  return 30;
}

// Whether a part can be told from the file's bytes: a directory's name is matched in the
// brackets that the file does not hold.
bool inFileBytes(std::string_view part) { return part.find_first_of("[]") == std::string_view::npos; }

// What a match of one form needs to occur in the file.
SearchPattern::Needed neededTexts(const StarPattern &stars) {
  SearchPattern::Needed needed;
  needed.possible = stars.everything || !stars.left.empty();
  if (stars.everything || stars.left.empty()) return needed;
  if (inFileBytes(stars.left)) needed.texts.emplace_back(stars.left);
  if (stars.twoParts && inFileBytes(stars.right)) needed.texts.emplace_back(stars.right);
  return needed;
}

}  // namespace

FoldedText::FoldedText(std::string_view upper) : m_text(upper) {
  for (std::size_t i = 1; i < m_text.size(); ++i)
    if (commonness(m_text[i]) < commonness(m_text[m_anchor])) m_anchor = i;
}

bool FoldedText::occursAround(std::string_view bytes, char anchor) const {
  const char *const begin = bytes.data();
  const char *const end = begin + bytes.size();
  const std::size_t after = m_text.size() - m_anchor;  // the anchor and the bytes behind it
  for (const char *at = begin + m_anchor; at + after <= end;) {
    const auto *found = static_cast<const char *>(std::memchr(at, anchor, std::size_t(end - at) - after + 1));
    if (found == nullptr) return false;
    const char *start = found - m_anchor;
    std::size_t i = 0;
    while (i < m_text.size() && fold(static_cast<unsigned char>(start[i])) == static_cast<unsigned char>(m_text[i]))
      ++i;
    if (i == m_text.size()) return true;
    at = found + 1;
  }
  return false;
}

bool FoldedText::occursIn(std::string_view bytes) const {
  if (m_text.empty() || bytes.size() < m_text.size()) return false;
  const char anchor = m_text[m_anchor];
  if (occursAround(bytes, anchor)) return true;
  // A capital letter of the text stands for its small letter too.
  return anchor >= 'A' && anchor <= 'Z' && occursAround(bytes, char(anchor + 32));
}

SearchPattern::SearchPattern(std::string_view typed) : SearchPattern(UpperStr(typed), upperWindows1250(typed)) {}

SearchPattern::SearchPattern(std::string utf8, std::optional<std::string> windows1250)
    : m_utf8(std::move(utf8)),
      m_windows1250(windows1250.value_or(std::string())),
      m_utf8Stars(ParseStarPattern(m_utf8)),
      m_windows1250Stars(ParseStarPattern(m_windows1250)),
      m_windows1250Exists(windows1250.has_value()),
      m_sameInBoth(m_windows1250Exists && m_utf8 == m_windows1250) {
  m_needed[0] = neededTexts(m_utf8Stars);
  if (m_windows1250Exists && !m_sameInBoth) m_needed[1] = neededTexts(m_windows1250Stars);
}

bool SearchPattern::mayMatchIn(std::string_view bytes) const {
  // Whether each anchor byte occurs at all, looked up once for both forms: 0 not yet known.
  signed char anchorFound[256] = {};
  const auto occurs = [&](const FoldedText &text) {
    signed char &found = anchorFound[static_cast<unsigned char>(text.anchor())];
    if (found == 0) {
      const char anchor = text.anchor();
      const bool any = std::memchr(bytes.data(), anchor, bytes.size()) != nullptr ||
                       (anchor >= 'A' && anchor <= 'Z' && std::memchr(bytes.data(), anchor + 32, bytes.size()));
      found = any ? 1 : -1;
    }
    return found > 0 && text.occursIn(bytes);
  };
  for (const Needed &needed : m_needed) {
    if (!needed.possible) continue;  // this form matches no name
    bool all = true;
    for (const FoldedText &text : needed.texts) all = all && occurs(text);
    if (all) return true;
  }
  return false;
}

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
