// The star pattern test of the name search.
#pragma once

#include <string>
#include <string_view>

namespace catalog {

// Upper-cases the letters a to z only; every other byte is kept.
std::string UpperStr(std::string_view s);
// The same into a buffer the caller keeps, which allocates only while it grows; the result
// is the buffer's first s.size() bytes.
std::string_view UpperStr(std::string_view s, std::string &buffer);

// The star pattern test; both arguments are already upper-cased.
bool MatchName(std::string_view pattern, std::string_view name);

// The same test in two steps, for a search that tests one pattern against every name: the
// pattern's stars are read once, then each name is only looked through for the texts left.
struct StarPattern {
  bool everything = false;  // exactly "*.*"
  std::string_view left;    // must occur in the name (never, when empty)
  std::string_view right;   // must occur as well, when twoParts
  bool twoParts = false;
};
// The texts are views into the pattern, which must outlive the result.
StarPattern ParseStarPattern(std::string_view pattern);
bool MatchStarPattern(const StarPattern &pattern, std::string_view name);

}  // namespace catalog
