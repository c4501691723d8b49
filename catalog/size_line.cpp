/*
 * Turns size text into byte counts by two independent routes, both giving nullopt on refusal.
 * Stored lines must be one bare integer, which is folded to 32 bits; typed text is trimmed, then
 * read as whole digits, fraction and unit, and scaled by a shift.
 */
#include "catalog/size_line.h"

#include <charconv>
#include <cstdint>

namespace catalog {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The power of 1024 of a unit: "", "B", "k", "kB", "KiB", "M", "MiB", "g" ...
std::optional<int> unitPower(std::string_view unit) {
  if (unit.empty() || unit == "B" || unit == "b") return 0;
  int power = 0;
  switch (unit.front()) {
    case 'k':
    case 'K':
      power = 1;
      break;
    case 'm':
    case 'M':
      power = 2;
      break;
    case 'g':
    case 'G':
      power = 3;
      break;
    default:
      return std::nullopt;
  }
  unit.remove_prefix(1);
  // The "i" must be lower case: "KiB" and "kib" pass, "KIB" does not.
  if (unit.empty() || unit == "B" || unit == "b" || unit == "iB" || unit == "ib") return power;
  return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> sizeFromLine(std::string_view line) {
  // Most lines are nine digits at most, a number that always fits: read without from_chars.
  if (!line.empty() && line.size() <= 9) {
    std::uint32_t digits = 0;
    bool plain = true;
    for (const char c : line) {
      plain = plain && isDigit(c);
      // A non-digit makes this value meaningless, but unsigned wrapping is harmless and `plain`
      // then discards it.
      digits = digits * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (plain) return digits;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (error != std::errc() || end != line.data() + line.size() || line.empty()) return std::nullopt;
  if (value < INT32_MIN || value > UINT32_MAX) return std::nullopt;
  // Negative values wrap modulo 2^32, so "-1" gives 4294967295.
  return static_cast<std::uint32_t>(value);
}

std::optional<std::uint64_t> sizeFromText(std::string_view text) {
  text = withoutSurroundingBlanks(text);
  std::size_t at = 0;
  std::uint64_t whole = 0;
  while (at < text.size() && isDigit(text[at])) {
    // Keeps whole * 10 + 9 within 64 bits.
    if (whole > (UINT64_MAX - 9) / 10) return std::nullopt;
    whole = whole * 10 + std::uint64_t(text[at++] - '0');
  }
  // A leading digit is required: ".5" is refused, while "5." passes.
  if (at == 0) return std::nullopt;
  std::uint64_t fraction = 0, scale = 1;
  if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
    ++at;
    for (; at < text.size() && isDigit(text[at]); ++at) {
      // Digits past the ninth are consumed but ignored, so the unit is still found and fraction *
      // unit stays below 10^9 * 2^30.
      if (scale >= 1000000000) continue;  // more digits than any byte count needs
      fraction = fraction * 10 + std::uint64_t(text[at] - '0');
      scale *= 10;
    }
  }
  const std::optional<int> power = unitPower(withoutSurroundingBlanks(text.substr(at)));
  if (!power) return std::nullopt;
  const int shift = 10 * *power;
  // Stopping one unit short leaves room for the fraction, which is always less than one unit.
  if (whole >= (UINT64_MAX >> shift)) return std::nullopt;
  const std::uint64_t unit = std::uint64_t(1) << shift;
  // "1,5 M" gives 1048576 + 5 * 1048576 / 10 = 1572864; partial bytes are dropped.
  return whole * unit + fraction * unit / scale;
}

std::string_view withoutSurroundingBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace catalog
