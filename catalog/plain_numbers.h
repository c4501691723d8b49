// Numbers and hexadecimal digits as the text side files beside a catalog write them.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace catalog {

// A whole text of decimal digits (led by a minus for a signed type) as a number; none for an
// empty text, a character that trails the digits or a value out of the type's range.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Each byte's value as a hexadecimal digit of either case, -1 for none: looked up, since a
// duplicates search reads millions of digests.
inline constexpr std::array<std::int8_t, 256> kHexDigitValues = [] {
  std::array<std::int8_t, 256> digits{};
  digits.fill(-1);
  for (int c = 0; c < 10; ++c) digits['0' + c] = std::int8_t(c);
  for (int c = 0; c < 6; ++c) digits['a' + c] = digits['A' + c] = std::int8_t(10 + c);
  return digits;
}();

inline int hexDigitValue(char c) { return kHexDigitValues[static_cast<unsigned char>(c)]; }

}  // namespace catalog
