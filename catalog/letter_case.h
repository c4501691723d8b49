// How a name search compares letters, and names as that comparison sees them.
#pragma once

#include <string>
#include <string_view>

namespace catalog {

// kUnicode: full Unicode case folding (ß is ss, Č is č), the terminal's default. kAscii: only the
// letters a to z fold, the window's rule. kExact: no folding at all.
enum class LetterCase { kUnicode, kAscii, kExact };

// A name's bytes as the text the user sees (UTF-8 as it is, any other name read as Windows-1250),
// with its letters folded by one rule. Keeps its buffers: one folder per thread, no allocation per
// name once they have grown.
class CaseFolder {
 public:
  explicit CaseFolder(LetterCase letterCase) : m_case(letterCase) {}

  // The folded UTF-8 text of a name's bytes, valid until the next call.
  std::string_view fold(std::string_view nameBytes);
  // Typed UTF-8 text, folded the same way.
  std::string foldTyped(std::string_view utf8);

  LetterCase letterCase() const { return m_case; }

 private:
  std::string_view foldUtf8(std::string_view utf8);     // by ICU, or by a to z only
  std::string_view foldUnicode(std::string_view name);  // in full, by tables where they can

  LetterCase m_case;
  std::string m_decoded;
  std::string m_folded;
  std::u16string m_wide;
  std::u16string m_wideFolded;
};

// The ASCII characters that full case folding makes of characters outside ASCII (the Kelvin sign
// gives k, ß gives ss, the ligature ﬁ gives fi): a run of typed ASCII without them is found in a
// file's bytes only as itself, letters a to z in either case.
inline constexpr std::string_view kFoldedFromBeyondAscii = "afhijklnstwy";

}  // namespace catalog
