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

// The places among the eight that start at `place` where the first two bytes of a text stand,
// as the top bits of their bytes (a zero byte of x marks one; the test may also mark the byte
// above a true zero, which the full comparison then rejects). Reads bytes place to place + 8.
std::uint64_t pairMarks(const char *bytes, std::size_t place, std::uint64_t first, std::uint64_t second) {
  const std::uint64_t x = (load8(bytes + place) ^ first) | (load8(bytes + place + 1) ^ second);
  return (x - kOnes) & ~x & kTops;
}

// The empty text occurs nowhere, so an empty pattern part never matches. A search tests every
// name of a catalog, mostly in vain: the places where the text's first two bytes stand are found
// eight at a time, so that most names cost a few word operations.
bool occursIn(std::string_view text, std::string_view name) {
  if (text.empty() || text.size() > name.size()) return false;
  const char *const bytes = name.data();
  const std::size_t size = name.size();
  const std::size_t last = size - text.size();  // the last place the text can start
  const auto at = [&](std::size_t place) { return std::memcmp(bytes + place, text.data(), text.size()) == 0; };
  if (text.size() == 1 || size < 9) {
    for (std::size_t place = 0; place <= last; ++place)
      if (bytes[place] == text[0] && at(place)) return true;
    return false;
  }
  const std::uint64_t first = kOnes * static_cast<unsigned char>(text[0]);
  const std::uint64_t second = kOnes * static_cast<unsigned char>(text[1]);
  const auto anyAt = [&](std::size_t place, std::uint64_t marks) {
    for (; marks != 0; marks &= marks - 1) {
      const std::size_t candidate = place + std::size_t(__builtin_ctzll(marks) / 8);
      if (candidate <= last && at(candidate)) return true;
    }
    return false;
  };
  std::size_t place = 0;
  for (; place + 9 <= size && place <= last; place += 8)
    if (anyAt(place, pairMarks(bytes, place, first, second))) return true;
  if (place > last) return false;
  // The places left: one more group of eight, ending at the name's end, of which the places
  // already seen are masked out.
  const std::size_t tail = size - 9;
  const std::uint64_t seen = (place - tail) * 8;  // 1 to 8 places
  const std::uint64_t marks = pairMarks(bytes, tail, first, second);
  return anyAt(tail, seen >= 64 ? 0 : marks & (~std::uint64_t(0) << seen));
}

// Each byte's low seven bits plus 0x1F carry into its top bit when they are at least 'a', plus
// 0x05 when they are past 'z'; a byte of 0x80 or more (a letter of the code page) is left out.
// Clearing bit 5 of the bytes found makes the capitals.
std::uint64_t upperWord(std::uint64_t word) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t low7 = word & kLow7;
  const std::uint64_t small = (low7 + 0x1F1F1F1F1F1F1F1FULL) & ~(low7 + 0x0505050505050505ULL) & ~word & kTops;
  return word ^ (small >> 2);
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
  if (size < 8) {
    // Only a to z: the letters with diacritics of the single-byte code page keep their case.
    for (std::size_t i = 0; i < size; ++i)
      text[i] = from[i] >= 'a' && from[i] <= 'z' ? static_cast<char>(from[i] - ('a' - 'A')) : from[i];
    return {text, size};
  }
  // Eight bytes at a time, as a search upper-cases every name of a catalog; the last group ends
  // at the end and may overlap the one before, which is harmless as it reads the original bytes.
  for (std::size_t i = 0; i < size; i += 8) {
    const std::size_t at = std::min(i, size - 8);
    const std::uint64_t word = upperWord(load8(from + at));
    std::memcpy(text + at, &word, 8);
  }
  return {text, size};
}

StarPattern ParseStarPattern(std::string_view pattern) {
  StarPattern parsed;
  if (pattern == "*.*") {
    parsed.everything = true;
    return parsed;
  }
  std::size_t star = pattern.find('*');
  if (star == 0) {  // one leading star only
    pattern.remove_prefix(1);
    star = pattern.find('*');
  }
  // A trailing star goes only when it is the first star left; behind another star it stays.
  if (star != std::string_view::npos && star + 1 == pattern.size()) {
    pattern.remove_suffix(1);
    star = std::string_view::npos;
  }
  if (star == std::string_view::npos) {
    parsed.left = pattern;
    return parsed;
  }
  // Further stars in the right part are ordinary characters.
  parsed.left = pattern.substr(0, star);
  parsed.right = pattern.substr(star + 1);
  parsed.twoParts = true;
  return parsed;
}

bool MatchStarPattern(const StarPattern &pattern, std::string_view name) {
  if (name.empty()) return false;  // end records never match
  if (pattern.everything) return true;
  // Left and right are tested independently over the whole name.
  return occursIn(pattern.left, name) && (!pattern.twoParts || occursIn(pattern.right, name));
}

bool MatchName(std::string_view pattern, std::string_view name) {
  return MatchStarPattern(ParseStarPattern(pattern), name);
}

}  // namespace catalog
