// UpperStr and MatchName with both the pattern and the name fuzzed. The first byte of an input
// is the length of the pattern; the bytes after the pattern are the name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/search.h"
#include "fuzz/fuzz_support.h"

namespace {

using fuzz::check;

bool occursIn(std::string_view text, std::string_view name) {
  return !text.empty() && name.find(text) != std::string_view::npos;
}

void checkUpper(std::string_view s) {
  const std::string upper = catalog::UpperStr(s);
  check(upper.size() == s.size(), "UpperStr keeps the length");
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const char want = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    check(upper[i] == want, "UpperStr changes a to z into capitals and nothing else");
  }
}

// What the star rules leave of a pattern: one leading star dropped, then a trailing star when it
// is the only star left. Further stars are then the split point or ordinary characters.
std::string_view trimmed(std::string_view pattern) {
  if (pattern.starts_with('*')) pattern.remove_prefix(1);
  const std::size_t star = pattern.find('*');
  if (star != std::string_view::npos && star + 1 == pattern.size()) pattern.remove_suffix(1);
  return pattern;
}

bool expectedMatch(std::string_view pattern, std::string_view name) {
  if (name.empty()) return false;
  if (pattern == "*.*") return true;
  if (pattern.find('*') == std::string_view::npos) return occursIn(pattern, name);
  pattern = trimmed(pattern);
  const std::size_t star = pattern.find('*');
  if (star == std::string_view::npos) return occursIn(pattern, name);
  return occursIn(pattern.substr(0, star), name) && occursIn(pattern.substr(star + 1), name);
}

void checkMatch(std::string_view pattern, std::string_view name) {
  const bool match = catalog::MatchName(pattern, name);
  check(match == expectedMatch(pattern, name), "MatchName follows the star rules");
  // Every part of the test is "occurs in", so a longer name that holds this one matches as well.
  if (match) {
    const std::string longer = "<" + std::string(name) + std::string(name) + ">";
    check(catalog::MatchName(pattern, longer), "a name that holds a matching name matches");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char *>(data) + 1, size - 1);
  const std::size_t patternLength = std::min<std::size_t>(data[0], input.size());
  const std::string_view pattern = input.substr(0, patternLength);
  const std::string_view name = input.substr(patternLength);

  checkUpper(pattern);
  checkUpper(name);
  checkMatch(pattern, name);
  checkMatch(catalog::UpperStr(pattern), catalog::UpperStr(name));
  return 0;
}
