// Text to a signed 32-bit integer by the platform's conversion rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Leading blanks are skipped, then an optional "+" or "-", then decimal digits, or a
// hexadecimal form ("$1F", "0x1F", "0X1F"); nothing may trail. Empty text, a trailing
// character or a value outside the signed 32-bit range gives no value.
std::optional<std::int32_t> strToInt(std::string_view text);

}  // namespace platform
