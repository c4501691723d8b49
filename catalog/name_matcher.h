// The name test of a search as the command line offers it: a star pattern, a glob or a regular
// expression, with letters compared by one rule. The one home of these rules for every search
// that takes them; the search dialog's own rule is catalog::SearchPattern, which LetterCase::kAscii
// star patterns are.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/letter_case.h"

namespace catalog {

enum class PatternSyntax {
  kStars,  // the search dialog's star pattern (a text the name contains, a star splits it)
  kGlob,   // a whole-name glob (see GlobPattern)
  kRegex,  // an ICU regular expression found anywhere in the name
};

// Bytes [begin, end) of a text.
struct TextSpan {
  std::size_t begin, end;
};

struct MatchRules {
  PatternSyntax syntax = PatternSyntax::kStars;
  LetterCase letterCase = LetterCase::kUnicode;
};

// A typed pattern, tested on names. Holds buffers: one per thread (clone()).
class NameMatcher {
 public:
  // The matcher of a typed UTF-8 pattern; nullptr with `error` set (Czech) when the pattern
  // cannot be read (a malformed regular expression).
  static std::unique_ptr<NameMatcher> create(std::string_view typed, MatchRules rules, std::string &error);
  virtual ~NameMatcher() = default;
  virtual std::unique_ptr<NameMatcher> clone() const = 0;

  // A name's bytes as the record table keeps it (a directory's in brackets, which star patterns
  // see as the window does) and as stored (which globs and expressions see). Either encoding.
  virtual bool matches(std::string_view tableName, std::string_view storedName) = 0;

  // False when no name held in these bytes (a whole catalog file) can match; true says nothing.
  virtual bool mayMatchIn(std::string_view fileBytes) const = 0;

  // True when the pattern matches no name at all (a star pattern of stars only, or empty).
  virtual bool matchesNothing() const { return false; }

  // What the pattern matched in a name as shown (UTF-8), for colouring it: the first place of each
  // text of a star pattern, every match of an expression, the whole name for a glob; nothing for
  // "*.*", which matches every name by no text of it.
  virtual std::vector<TextSpan> matchedSpans(std::string_view shownUtf8) {
    return {{0, shownUtf8.size()}};
  }
};

}  // namespace catalog
