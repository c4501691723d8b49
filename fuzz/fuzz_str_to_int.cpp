// The integer conversion of the settings lines on any text, against the rule it follows: blanks,
// then an optional sign, then decimal digits or a "$", "0x" or "0X" hexadecimal form, nothing
// trailing, and a value within the signed 32-bit range.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/str_to_int.h"

namespace {

std::optional<std::int64_t> expectedValue(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.starts_with('$')) {
    base = 16;
    text.remove_prefix(1);
  } else if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  }
  // from_chars takes no sign for an unsigned type, so what it accepts is digits alone.
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  const std::int64_t value = negative ? -static_cast<std::int64_t>(std::min<std::uint64_t>(magnitude, 1ULL << 40))
                                      : static_cast<std::int64_t>(std::min<std::uint64_t>(magnitude, 1ULL << 40));
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const std::optional<std::int32_t> value = platform::strToInt(text);
  const std::optional<std::int64_t> expected = expectedValue(text);
  fuzz::check(value.has_value() == expected.has_value(), "converts exactly the texts the rule accepts");
  if (!value) return 0;
  fuzz::check(*value == *expected, "converts to the value the text denotes");
  fuzz::check(platform::strToInt(std::to_string(*value)) == value, "the decimal text of a value converts back to it");
  return 0;
}
