#include "catalog/name_matcher.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <deque>
#include <utility>
#include <vector>

#include "catalog/glob_pattern.h"
#include "catalog/search.h"
#include "catalog/search_pattern.h"

namespace catalog {

namespace {

// The texts a name must hold for a folded pattern to match it, as a file's bytes hold them: the
// runs of ASCII that no other character folds to (any run, for exact letters), upper-cased for
// FoldedText, which takes a capital for both cases. Brackets stand in no file: a directory's
// are the table's.
class NeededTexts {
 public:
  // Of one part of a pattern, the longest such run is enough: each looked for costs a pass over
  // the file.
  void addRuns(std::string_view folded, LetterCase letterCase) {
    std::string run, longest;
    for (const char c : folded) {
      const bool plain = static_cast<unsigned char>(c) < 0x80 && c != '[' && c != ']' &&
                         (letterCase == LetterCase::kExact || kFoldedFromBeyondAscii.find(c) == std::string_view::npos);
      if (plain) run += c >= 'a' && c <= 'z' ? char(c - 32) : c;
      if (!plain) run.clear();
      if (run.size() > longest.size()) longest = run;
    }
    if (!longest.empty()) m_runs.push_back(longest);
  }
  // Views into the runs: built once all are added (a deque keeps their places).
  void seal() {
    for (const std::string &run : m_runs) m_texts.emplace_back(run);
  }
  bool allIn(std::string_view bytes) const {
    for (const FoldedText &text : m_texts)
      if (!text.occursIn(bytes)) return false;
    return true;
  }

 private:
  std::deque<std::string> m_runs;
  std::vector<FoldedText> m_texts;
};

// Where each text of a star pattern first occurs in `shown`, letters compared by `letterCase`:
// the name is folded character by character, so that each folded byte knows its character.
std::vector<TextSpan> starSpans(const StarPattern &stars, LetterCase letterCase, std::string_view shown) {
  if (stars.everything) return {};
  CaseFolder folder(letterCase);
  std::string folded;
  std::vector<TextSpan> from;  // the shown character of each folded byte
  for (std::size_t at = 0; at < shown.size();) {
    std::size_t end = at + 1;
    while (end < shown.size() && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80) ++end;
    const std::string piece = folder.foldTyped(shown.substr(at, end - at));
    folded += piece;
    from.insert(from.end(), piece.size(), TextSpan{at, end});
    at = end;
  }
  std::vector<TextSpan> spans;
  for (const std::string_view text : {stars.left, stars.twoParts ? stars.right : std::string_view()}) {
    const std::size_t at = text.empty() ? std::string::npos : folded.find(text);
    if (at != std::string::npos) spans.push_back({from[at].begin, from[at + text.size() - 1].end});
  }
  return spans;
}

// The window's rule, exactly: catalog::SearchPattern.
class AsciiStars final : public NameMatcher {
 public:
  explicit AsciiStars(std::string typed) : m_typed(std::move(typed)), m_pattern(m_typed) {
    const StarPattern stars = ParseStarPattern(m_typed);
    m_nothing = !stars.everything && stars.left.empty();
  }
  std::unique_ptr<NameMatcher> clone() const override { return std::make_unique<AsciiStars>(m_typed); }
  bool matches(std::string_view tableName, std::string_view) override { return m_pattern.matches(tableName); }
  bool mayMatchIn(std::string_view bytes) const override { return m_pattern.mayMatchIn(bytes); }
  bool matchesNothing() const override { return m_nothing; }
  std::vector<TextSpan> matchedSpans(std::string_view shown) override {
    const std::string folded = CaseFolder(LetterCase::kAscii).foldTyped(m_typed);
    return starSpans(ParseStarPattern(folded), LetterCase::kAscii, shown);
  }

 private:
  std::string m_typed;
  SearchPattern m_pattern;
  bool m_nothing;
};

// The star rule over the text a name shows, folded in full Unicode or not at all.
class FoldedStars final : public NameMatcher {
 public:
  FoldedStars(std::string_view typed, LetterCase letterCase)
      : m_typed(typed), m_folder(letterCase), m_folded(m_folder.foldTyped(typed)), m_stars(ParseStarPattern(m_folded)) {
    m_needed.addRuns(m_stars.left, letterCase);
    if (m_stars.twoParts) m_needed.addRuns(m_stars.right, letterCase);
    m_needed.seal();
  }
  std::unique_ptr<NameMatcher> clone() const override {
    return std::make_unique<FoldedStars>(m_typed, m_folder.letterCase());
  }
  bool matches(std::string_view tableName, std::string_view) override {
    if (tableName.empty()) return false;
    if (m_stars.everything) return true;
    // A name without the texts every match holds is passed over before it is folded.
    return m_needed.allIn(tableName) && MatchStarPattern(m_stars, m_folder.fold(tableName));
  }
  bool mayMatchIn(std::string_view bytes) const override {
    return m_stars.everything || (!m_stars.left.empty() && m_needed.allIn(bytes));
  }
  bool matchesNothing() const override { return !m_stars.everything && m_stars.left.empty(); }
  std::vector<TextSpan> matchedSpans(std::string_view shown) override {
    return starSpans(m_stars, m_folder.letterCase(), shown);
  }

 private:
  std::string m_typed;
  CaseFolder m_folder;
  std::string m_folded;
  StarPattern m_stars;  // views into m_folded
  NeededTexts m_needed;
};

class Glob final : public NameMatcher {
 public:
  Glob(std::string_view typed, LetterCase letterCase)
      : m_typed(typed), m_folder(letterCase), m_glob(m_folder.foldTyped(typed)) {
    for (const std::u32string &literal : m_glob.literals()) {
      std::string utf8;
      icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32 *>(literal.data()), int32_t(literal.size()))
          .toUTF8String(utf8);
      m_needed.addRuns(utf8, letterCase);
    }
    m_needed.seal();
  }
  std::unique_ptr<NameMatcher> clone() const override { return std::make_unique<Glob>(m_typed, m_folder.letterCase()); }
  bool matches(std::string_view, std::string_view storedName) override {
    if (storedName.empty() || !m_needed.allIn(storedName)) return false;
    m_name.clear();
    appendCodePoints(m_folder.fold(storedName), m_name);
    return m_glob.matches(m_name);
  }
  bool mayMatchIn(std::string_view bytes) const override { return m_needed.allIn(bytes); }

 private:
  std::string m_typed;
  CaseFolder m_folder;
  GlobPattern m_glob;
  NeededTexts m_needed;
  std::u32string m_name;
};

// Lower-cases A to Z of an expression outside its escapes, so that with the letters a to z of
// the name lower-cased it matches them in either case.
std::string lowerOutsideEscapes(std::string_view expression) {
  std::string text(expression);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
      continue;
    }
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = char(text[i] + 32);
  }
  return text;
}

class Regex final : public NameMatcher {
 public:
  // Compiled by create(), which reports a malformed expression.
  Regex(std::string typed, LetterCase letterCase, std::unique_ptr<icu::RegexMatcher> matcher)
      : m_typed(std::move(typed)),
        m_case(letterCase),
        m_folder(letterCase == LetterCase::kAscii ? LetterCase::kAscii : LetterCase::kExact),
        m_matcher(std::move(matcher)) {
    // An expression of plain text matches only where that text stands, as a pattern does.
    if (m_typed.find_first_of("\\^$.|?*+()[]{}") == std::string::npos)
      m_needed.addRuns(CaseFolder(letterCase).foldTyped(m_typed), letterCase);
    m_needed.seal();
  }

  static std::unique_ptr<icu::RegexMatcher> compile(std::string_view typed, LetterCase letterCase, UErrorCode &status) {
    const std::string expression = letterCase == LetterCase::kAscii ? lowerOutsideEscapes(typed) : std::string(typed);
    const uint32_t flags = letterCase == LetterCase::kUnicode ? UREGEX_CASE_INSENSITIVE : 0;
    auto matcher = std::make_unique<icu::RegexMatcher>(icu::UnicodeString::fromUTF8(expression), flags, status);
    if (U_FAILURE(status)) matcher.reset();
    return matcher;
  }
  std::unique_ptr<NameMatcher> clone() const override {
    UErrorCode status = U_ZERO_ERROR;
    return std::make_unique<Regex>(m_typed, m_case, compile(m_typed, m_case, status));
  }
  bool matches(std::string_view, std::string_view storedName) override {
    if (storedName.empty() || !m_needed.allIn(storedName)) return false;
    const std::string_view shown = m_folder.fold(storedName);
    m_name = icu::UnicodeString::fromUTF8(icu::StringPiece(shown.data(), int32_t(shown.size())));
    m_matcher->reset(m_name);
    UErrorCode status = U_ZERO_ERROR;
    return m_matcher->find(0, status) && U_SUCCESS(status);
  }
  bool mayMatchIn(std::string_view bytes) const override { return m_needed.allIn(bytes); }
  std::vector<TextSpan> matchedSpans(std::string_view shown) override {
    // a to z folded keep every length, so the folded text's places are the shown text's.
    const std::string_view folded = m_folder.fold(shown);
    m_name = icu::UnicodeString::fromUTF8(icu::StringPiece(folded.data(), int32_t(folded.size())));
    std::vector<std::size_t> utf8At(std::size_t(m_name.length()) + 1, 0);  // by UTF-16 index
    for (int32_t i = 0, bytes = 0; i < m_name.length(); ++i) {
      utf8At[std::size_t(i)] = std::size_t(bytes);
      const UChar c = m_name.charAt(i);
      if (U16_IS_TRAIL(c)) continue;  // the pair's bytes counted at its lead
      bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : U16_IS_LEAD(c) ? 4 : 3;
      utf8At[std::size_t(m_name.length())] = std::size_t(bytes);
    }
    std::vector<TextSpan> spans;
    m_matcher->reset(m_name);
    UErrorCode status = U_ZERO_ERROR;
    while (m_matcher->find(status) && U_SUCCESS(status)) {
      const int32_t begin = m_matcher->start(status), end = m_matcher->end(status);
      if (U_FAILURE(status)) break;
      if (end > begin) spans.push_back({utf8At[std::size_t(begin)], utf8At[std::size_t(end)]});
    }
    return spans;
  }

 private:
  std::string m_typed;
  LetterCase m_case;
  CaseFolder m_folder;  // decodes the name, and folds a to z for the window's rule
  std::unique_ptr<icu::RegexMatcher> m_matcher;
  icu::UnicodeString m_name;
  NeededTexts m_needed;  // none unless the expression is plain text
};

}  // namespace

std::unique_ptr<NameMatcher> NameMatcher::create(std::string_view typed, MatchRules rules, std::string &error) {
  switch (rules.syntax) {
    case PatternSyntax::kStars:
      if (rules.letterCase == LetterCase::kAscii) return std::make_unique<AsciiStars>(std::string(typed));
      return std::make_unique<FoldedStars>(typed, rules.letterCase);
    case PatternSyntax::kGlob:
      return std::make_unique<Glob>(typed, rules.letterCase);
    case PatternSyntax::kRegex: {
      UErrorCode status = U_ZERO_ERROR;
      std::unique_ptr<icu::RegexMatcher> matcher = Regex::compile(typed, rules.letterCase, status);
      if (!matcher) {
        error = "neplatný regulární výraz „" + std::string(typed) + "“ (" + u_errorName(status) + ")";
        return nullptr;
      }
      return std::make_unique<Regex>(std::string(typed), rules.letterCase, std::move(matcher));
    }
  }
  return nullptr;
}

}  // namespace catalog
