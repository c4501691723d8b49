// The typed pattern as a name search compares it: in the encoding each name is shown in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalog/search.h"

namespace catalog {

// A pattern typed once, kept upper-cased in both encodings a name can be shown in: a name valid
// in UTF-8 is matched against the UTF-8 form, any other name against the Windows-1250 form, so a
// name is found by the text the user sees. No name is decoded, and matching reuses one buffer:
// no allocation per name once it has grown to the longest name.
class SearchPattern {
 public:
  // The text as typed, in UTF-8. Where it holds a character that Windows-1250 lacks, no name
  // read in Windows-1250 can contain it.
  explicit SearchPattern(std::string_view typed);
  // The parsed forms point into the pattern's own strings.
  SearchPattern(const SearchPattern &) = delete;
  SearchPattern &operator=(const SearchPattern &) = delete;

  bool matches(std::string_view name);

 private:
  SearchPattern(std::string upperUtf8, std::optional<std::string> upperWindows1250);

  std::string m_utf8;
  std::string m_windows1250;
  StarPattern m_utf8Stars;
  StarPattern m_windows1250Stars;
  bool m_windows1250Exists;
  bool m_sameInBoth;  // an ASCII pattern: no need to look at a name's encoding
  std::string m_upperName;
};

}  // namespace catalog
