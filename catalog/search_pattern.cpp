#include "catalog/search_pattern.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whether `upper` stands in the bytes, a capital letter in either case.
bool holdsFolded(std::string_view bytes, char upper) {
  if (std::memchr(bytes.data(), upper, bytes.size()) != nullptr) return true;
  return upper >= 'A' && upper <= 'Z' && std::memchr(bytes.data(), upper + 32, bytes.size()) != nullptr;
}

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
  // Of equally rare pairs, the farthest apart: bytes far apart follow each other less often.
  const auto cost = [&](std::size_t i, std::size_t j) {
    return std::pair(commonness(m_text[i]) + commonness(m_text[j]), -static_cast<long>(j - i));
  };
  m_second = std::min<std::size_t>(1, m_text.size() - 1);
  for (std::size_t i = 0; i < m_text.size(); ++i)
    for (std::size_t j = i + 1; j < m_text.size(); ++j)
      if (cost(i, j) < cost(m_first, m_second)) {
        m_first = i;
        m_second = j;
      }
}

bool FoldedText::equalsAt(const char *start) const {
  for (std::size_t i = 0; i < m_text.size(); ++i)
    if (fold(static_cast<unsigned char>(start[i])) != static_cast<unsigned char>(m_text[i])) return false;
  return true;
}

namespace {

// Sixteen bytes in the compiler's vector type: SSE2 on x86-64, NEON on ARM, plain words elsewhere.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Marks16 = signed char __attribute__((vector_size(16)));

Bytes16 load16(const char *at) {
  Bytes16 bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

// Bit i set where place i is marked.
unsigned markedPlaces(Marks16 marks) {
#if defined(__SSE2__)
  return unsigned(_mm_movemask_epi8(reinterpret_cast<__m128i>(marks)));
#else
  std::uint64_t halves[2];
  std::memcpy(halves, &marks, sizeof halves);
  if ((halves[0] | halves[1]) == 0) return 0;
  unsigned places = 0;
  for (int i = 0; i < 16; ++i)
    if (marks[i] != 0) places |= 1u << i;
  return places;
#endif
}

// A byte of the text as compared: a capital letter matches both cases once bit 5 of the byte
// looked at is set (no other byte sets into a small letter that way); any other byte only itself.
struct FoldedByte {
  unsigned char set, is;
  explicit FoldedByte(char upper) {
    const auto c = static_cast<unsigned char>(upper);
    set = c >= 'A' && c <= 'Z' ? 0x20 : 0;
    is = c | set;
  }
  bool at(const char *byte) const { return (static_cast<unsigned char>(*byte) | set) == is; }
};

}  // namespace

bool FoldedText::occursIn(std::string_view bytes) const {
  const std::size_t size = m_text.size();
  if (size == 0 || bytes.size() < size) return false;
  if (size == 1) return holdsFolded(bytes, m_text[0]);
  const FoldedByte first(m_text[m_first]), second(m_text[m_second]);
  const std::size_t gap = m_second - m_first;
  // `at` walks the places of the first byte; the text then starts m_first bytes before.
  const char *at = bytes.data() + m_first;
  const char *const last = bytes.data() + bytes.size() - (size - m_first);  // the last such place
  for (; at + 16 <= last; at += 16) {  // the second byte's sixteen end before the text's last place
    const Marks16 marks = ((load16(at) | first.set) == first.is) & ((load16(at + gap) | second.set) == second.is);
    for (unsigned marked = markedPlaces(marks); marked != 0; marked &= marked - 1)
      if (equalsAt(at + __builtin_ctz(marked) - m_first)) return true;
  }
  for (; at <= last; ++at)
    if (first.at(at) && second.at(at + gap) && equalsAt(at - m_first)) return true;
  return false;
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
    if (found == 0) found = holdsFolded(bytes, text.anchor()) ? 1 : -1;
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
  if (m_utf8Stars.everything) return true;  // "*.*" in either form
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
