// The typed pattern as a name search compares it: in the encoding each name is shown in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/search.h"

namespace catalog {

// A pattern typed once, kept upper-cased in both encodings a name can be shown in: a name valid
// in UTF-8 is matched against the UTF-8 form, any other name against the Windows-1250 form, so a
// name is found by the text the user sees. No name is decoded, and matching reuses one buffer:
// no allocation per name once it has grown to the longest name.
// A text found in bytes with the letters a to z of the bytes taken as capitals. The bytes are
// looked through sixteen places at a time for the two bytes of the text that names hold least
// often (the farther apart the better, as those stand together less often), and the whole text
// is compared only where both stand.
class FoldedText {
 public:
  explicit FoldedText(std::string_view upper);
  bool occursIn(std::string_view bytes) const;
  // The byte of the text that names hold least often (a capital stands for its small letter
  // too): where it is missing, the text is too. Both forms of a pattern often share it.
  char anchor() const { return m_text.empty() ? '\0' : m_text[m_anchor]; }

 private:
  bool equalsAt(const char *start) const;

  std::string_view m_text;
  std::size_t m_anchor = 0;  // index of that byte in the text
  std::size_t m_first = 0;   // index of the first of the two bytes looked for
  std::size_t m_second = 0;  // and of the second, after it
};

class SearchPattern {
 public:
  // The text as typed, in UTF-8. Where it holds a character that Windows-1250 lacks, no name
  // read in Windows-1250 can contain it.
  explicit SearchPattern(std::string_view typed);
  // The parsed forms point into the pattern's own strings.
  SearchPattern(const SearchPattern &) = delete;
  SearchPattern &operator=(const SearchPattern &) = delete;

  bool matches(std::string_view name);

  // False when no name held in `bytes` (a whole catalog file, say) can match: no form of the
  // pattern occurs in them, letters a to z compared in either case. True says nothing more.
  bool mayMatchIn(std::string_view bytes) const;

  // What a match of one form needs: whether the form matches any name, and texts that must
  // occur in the file for it to match one there.
  struct Needed {
    bool possible = false;
    std::vector<FoldedText> texts;
  };

 private:
  SearchPattern(std::string upperUtf8, std::optional<std::string> upperWindows1250);

  std::string m_utf8;
  std::string m_windows1250;
  StarPattern m_utf8Stars;
  StarPattern m_windows1250Stars;
  bool m_windows1250Exists;
  bool m_sameInBoth;   // an ASCII pattern: no need to look at a name's encoding
  Needed m_needed[2];  // by form: UTF-8, then Windows-1250 when it differs
  std::string m_upperName;
};

}  // namespace catalog
