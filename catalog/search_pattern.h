// The typed pattern as a name search compares it: in the encoding each name is shown in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalog/search.h"

namespace catalog {

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF). A name that is reads as UTF-8 on the screen; any other name as Windows-1250.
bool IsValidUtf8(std::string_view bytes);

// A pattern typed once, kept upper-cased in both encodings a name can be shown in: a name valid
// in UTF-8 is matched against the UTF-8 form, any other name against the Windows-1250 form, so a
// name is found by the text the user sees. No name is decoded, and matching reuses one buffer:
// no allocation per name once it has grown to the longest name.
class SearchPattern {
 public:
  // windows1250 is the same text in Windows-1250, or nullopt where the text holds a character
  // that code page lacks (no name read in Windows-1250 can then contain it).
  SearchPattern(std::string_view utf8, std::optional<std::string_view> windows1250);
  // The parsed forms point into the pattern's own strings.
  SearchPattern(const SearchPattern &) = delete;
  SearchPattern &operator=(const SearchPattern &) = delete;

  bool matches(std::string_view name);

 private:
  std::string m_utf8;
  std::string m_windows1250;
  StarPattern m_utf8Stars;
  StarPattern m_windows1250Stars;
  bool m_windows1250Exists;
  bool m_sameInBoth;  // an ASCII pattern: no need to look at a name's encoding
  std::string m_upperName;
};

}  // namespace catalog
