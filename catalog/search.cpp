#include "catalog/search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace catalog {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kTops = 0x8080808080808080ULL;

std::uint64_t load8(const char *at) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  return word;
}

// The empty text occurs nowhere, so an empty pattern part never matches. A search tests every
// name of a catalog, mostly in vain: the places where the text's first two bytes stand are found
// eight at a time (a zero byte of x marks one; the test may also mark the byte above a true
// zero, which the comparison then rejects), so that most names cost a few word operations.
bool occursIn(std::string_view text, std::string_view name) {
  if (text.empty() || text.size() > name.size()) return false;
  const char *const bytes = name.data();
  const std::size_t last = name.size() - text.size();  // the last place the text can start
  const auto at = [&](std::size_t place) { return std::memcmp(bytes + place, text.data(), text.size()) == 0; };
  std::size_t place = 0;
  if (text.size() >= 2) {
    const std::uint64_t first = kOnes * static_cast<unsigned char>(text[0]);
    const std::uint64_t second = kOnes * static_cast<unsigned char>(text[1]);
    // Both loads of eight stay inside the name while place + 9 <= size.
    for (; place + 9 <= name.size() && place <= last; place += 8) {
      const std::uint64_t x = (load8(bytes + place) ^ first) | (load8(bytes + place + 1) ^ second);
      for (std::uint64_t marks = (x - kOnes) & ~x & kTops; marks != 0; marks &= marks - 1) {
        const std::size_t candidate = place + std::size_t(__builtin_ctzll(marks) / 8);
        if (candidate <= last && at(candidate)) return true;
      }
    }
  }
  for (; place <= last; ++place) {
    if (bytes[place] == text[0] && at(place)) return true;
  }
  return false;
}

}  // namespace

std::string UpperStr(std::string_view s) {
  std::string upper;
  return std::string(UpperStr(s, upper));
}

std::string_view UpperStr(std::string_view s, std::string &buffer) {
  // The buffer only grows, so a search over a whole catalog allocates a few times at most.
  if (buffer.size() < s.size()) buffer.resize(s.size());
  const char *const from = s.data();
  char *const text = buffer.data();
  const std::size_t size = s.size();
  std::size_t i = 0;
  // Eight bytes at a time, as a search upper-cases every name of a catalog. Each byte's low
  // seven bits plus 0x1F carry into its top bit when they are at least 'a', plus 0x05 when they
  // are past 'z'; a byte of 0x80 or more (a letter of the code page) is left out. Clearing bit 5
  // of the bytes found makes the capitals.
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL, kTop = 0x8080808080808080ULL;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, from + i, 8);
    const std::uint64_t low7 = word & kLow7;
    const std::uint64_t small = (low7 + 0x1F1F1F1F1F1F1F1FULL) & ~(low7 + 0x0505050505050505ULL) & ~word & kTop;
    word ^= small >> 2;
    std::memcpy(text + i, &word, 8);
  }
  // Only a to z: the letters with diacritics of the single-byte code page keep their case.
  for (; i < size; ++i) text[i] = from[i] >= 'a' && from[i] <= 'z' ? static_cast<char>(from[i] - ('a' - 'A')) : from[i];
  return {text, size};
}

bool MatchName(std::string_view pattern, std::string_view name) {
  if (name.empty()) return false;  // end records never match
  if (pattern == "*.*") return true;
  // The pattern is short and looked at for every name: each star is looked for once, by a
  // plain loop rather than a library call.
  const auto findStar = [](std::string_view text) {
    const auto star = std::find(text.begin(), text.end(), '*');
    return star == text.end() ? std::string_view::npos : std::size_t(star - text.begin());
  };
  std::size_t star = findStar(pattern);
  if (star == std::string_view::npos) return occursIn(pattern, name);

  if (star == 0) {  // one leading star only
    pattern.remove_prefix(1);
    star = findStar(pattern);
  }
  // A trailing star goes only when it is the first star left; behind another star it stays.
  if (star != std::string_view::npos && star + 1 == pattern.size()) {
    pattern.remove_suffix(1);
    star = std::string_view::npos;
  }
  if (star == std::string_view::npos) return occursIn(pattern, name);
  // Left and right are tested independently over the whole name; further stars in the
  // right part are ordinary characters.
  return occursIn(pattern.substr(0, star), name) && occursIn(pattern.substr(star + 1), name);
}

}  // namespace catalog
