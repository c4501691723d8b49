#include "catalog/search.h"

namespace catalog {

namespace {

// The empty text occurs nowhere, so an empty pattern part never matches.
bool occursIn(std::string_view text, std::string_view name) {
  return !text.empty() && name.find(text) != std::string_view::npos;
}

}  // namespace

std::string UpperStr(std::string_view s) {
  std::string upper;
  UpperStr(s, upper);
  return upper;
}

void UpperStr(std::string_view s, std::string &upper) {
  upper.assign(s);
  // Only a to z: the letters with diacritics of the single-byte code page keep their case.
  for (char &c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  }
}

bool MatchName(std::string_view pattern, std::string_view name) {
  if (name.empty()) return false;  // end records never match
  if (pattern == "*.*") return true;
  if (pattern.find('*') == std::string_view::npos) return occursIn(pattern, name);

  if (pattern.front() == '*') pattern.remove_prefix(1);  // one leading star only
  // A trailing star goes only when it is the first star left; behind another star it stays.
  const auto firstStar = pattern.find('*');
  if (firstStar != std::string_view::npos && firstStar + 1 == pattern.size()) pattern.remove_suffix(1);

  const auto star = pattern.find('*');
  if (star == std::string_view::npos) return occursIn(pattern, name);
  // Left and right are tested independently over the whole name; further stars in the
  // right part are ordinary characters.
  return occursIn(pattern.substr(0, star), name) && occursIn(pattern.substr(star + 1), name);
}

}  // namespace catalog
