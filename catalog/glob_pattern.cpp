/*
 * Compiles a UTF-8 glob into tokens once and then tests names against them. The constructor fills
 * three lists: the tokens, the character ranges that set tokens refer to by index, and the plain
 * texts between wildcards. Matching only reads them, so one pattern serves many names, which the
 * caller passes as code points.
 */
#include "catalog/glob_pattern.h"

#include <unicode/utf8.h>

namespace catalog {

void appendCodePoints(std::string_view utf8, std::u32string &out) {
  const auto *s = reinterpret_cast<const std::uint8_t *>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 c;
    // U8_NEXT moves i past what it read, so the loop has no step of its own; a negative c marks
    // malformed input.
    U8_NEXT(s, i, length, c);
    out.push_back(c < 0 ? U'\uFFFD' : char32_t(c));
  }
}

GlobPattern::GlobPattern(std::string_view utf8) {
  std::u32string p;
  appendCodePoints(utf8, p);
  std::u32string literal;
  const auto endLiteral = [&] {
    if (!literal.empty()) m_literals.push_back(std::move(literal));
    literal.clear();
  };
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char32_t c = p[i];
    if (c == U'*' || c == U'?') {
      endLiteral();
      m_tokens.push_back({c == U'*' ? Token::kStar : Token::kAny});
      continue;
    }
    if (c == U'[') {
      // A set closes at the first ] after its first character; without one, [ is plain.
      std::size_t at = i + 1;
      Token set{Token::kSet};
      if (at < p.size() && (p[at] == U'!' || p[at] == U'^')) set.negated = true, ++at;
      set.ranges = m_ranges.size();
      bool closed = false;
      for (bool first = true; at < p.size(); first = false) {
        if (p[at] == U']' && !first) {
          closed = true;
          break;
        }
        char32_t low = p[at];
        if (low == U'\\' && at + 1 < p.size()) low = p[++at];
        char32_t high = low;
        // A hyphen makes a range only with an end before the closing bracket: "[a-c]" is one
        // range, "[a-]" holds a and the hyphen. A reversed range such as "[z-a]" matches no
        // character.
        if (at + 2 < p.size() && p[at + 1] == U'-' && p[at + 2] != U']') {
          at += 2;
          high = p[at];
          if (high == U'\\' && at + 1 < p.size()) high = p[++at];
        }
        m_ranges.push_back({low, high});
        ++at;
      }
      if (closed) {
        endLiteral();
        set.rangeCount = m_ranges.size() - set.ranges;
        m_tokens.push_back(set);
        i = at;
        continue;
      }
      // Without a closing bracket the collected ranges go and i has not moved, so the rest is read
      // afresh: "[a*" is a plain [, then a, then a star.
      m_ranges.resize(set.ranges);
    }
    char32_t plain = c;
    // A backslash at the very end has nothing to escape and stands for itself.
    if (c == U'\\' && i + 1 < p.size()) plain = p[++i];
    literal.push_back(plain);
    m_tokens.push_back({Token::kChar, plain});
  }
  endLiteral();
}

bool GlobPattern::matchesAt(const Token &token, char32_t c) const {
  switch (token.kind) {
    case Token::kChar:
      return c == token.c;
    case Token::kAny:
      return true;
    case Token::kSet: {
      bool in = false;
      for (std::size_t r = token.ranges; r < token.ranges + token.rangeCount && !in; ++r)
        in = m_ranges[r].first <= c && c <= m_ranges[r].last;
      return in != token.negated;
    }
    case Token::kStar:
      break;
  }
  return false;
}

bool GlobPattern::matches(std::u32string_view name) const {
  // One pass with a return to the last star: a star takes one more character each time the
  // tokens after it fail.
  std::size_t t = 0, n = 0;
  std::size_t starToken = std::u32string_view::npos, starName = 0;
  while (n < name.size()) {
    if (t < m_tokens.size() && m_tokens[t].kind == Token::kStar) {
      starToken = t++;
      starName = n;
    } else if (t < m_tokens.size() && matchesAt(m_tokens[t], name[n])) {
      ++t;
      ++n;
    } else if (starToken != std::u32string_view::npos) {
      // For "a*bc" and "abbc" the star first takes nothing, b matches and c fails on the second b;
      // the star then takes the first b, and bc matches the rest.
      t = starToken + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (t < m_tokens.size() && m_tokens[t].kind == Token::kStar) ++t;
  // The name is used up, so a match needs every token used too; an empty pattern matches only an
  // empty name.
  return t == m_tokens.size();
}

}  // namespace catalog
