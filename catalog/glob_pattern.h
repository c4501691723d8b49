// A whole-name glob as fnmatch(3) reads one without flags: * any text, ? one character, [...] one
// of a set (ranges a-z, ! or ^ first for none of them, ] first for itself), a backslash makes
// the next character plain. Characters are Unicode code points, not bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace catalog {

class GlobPattern {
 public:
  explicit GlobPattern(std::string_view utf8);

  bool matches(std::u32string_view name) const;

  // The texts outside every wildcard, in order: each must stand in a matching name.
  const std::vector<std::u32string> &literals() const { return m_literals; }

 private:
  struct Range {
    char32_t first, last;
  };
  struct Token {
    enum Kind { kChar, kAny, kStar, kSet } kind;
    char32_t c = 0;
    bool negated = false;
    std::size_t ranges = 0, rangeCount = 0;  // into m_ranges
  };
  bool matchesAt(const Token &token, char32_t c) const;

  std::vector<Token> m_tokens;
  std::vector<Range> m_ranges;
  std::vector<std::u32string> m_literals;
};

// UTF-8 as code points; a malformed byte stands for itself as U+FFFD.
void appendCodePoints(std::string_view utf8, std::u32string &out);

}  // namespace catalog
