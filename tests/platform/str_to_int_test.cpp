// The text-to-integer conversion that the settings file and the search limit rely on.
#include "platform/str_to_int.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ConversionCase {
  std::string text;
  std::optional<std::int32_t> value;  // nullopt: the conversion fails
};

const ConversionCase kConversionCases[] = {
    {"0", 0},
    {"1234", 1234},
    {"-1", -1},
    {"+17", 17},
    {"007", 7},     // leading zeros are digits, not an octal prefix
    {"   42", 42},  // leading blanks are skipped
    {"  -42", -42},
    {"42 ", std::nullopt},  // ...but a trailing blank is a trailing character
    {"4 2", std::nullopt},
    {"- 5", std::nullopt},  // the sign must touch the digits
    {"\t5", std::nullopt},  // only blanks are skipped
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"--1", std::nullopt},
    {"12a", std::nullopt},
    {"1.0", std::nullopt},
    {std::string("1\0", 2), std::nullopt},  // a NUL byte is a trailing character too
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},  // the negative side holds one more value
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},  // overflow must not wrap around into range
    {"00000000000000000001", 1},
    {"$1F", 31},
    {"$ff", 255},
    {"0x1F", 31},
    {"0X1f", 31},
    {"-$10", -16},
    {"+0x10", 16},
    {"  $A", 10},
    {"$", std::nullopt},  // a prefix without digits
    {"0x", std::nullopt},
    {"$G", std::nullopt},
    {"0x1F ", std::nullopt},
    {"1F", std::nullopt},  // hexadecimal digits need the prefix
    {"$7FFFFFFF", INT32_MAX},
    {"-$80000000", INT32_MIN},
    {"$80000000", std::nullopt},  // beyond the signed range, hexadecimal or not
    {"$-1", std::nullopt},        // the sign goes before the prefix
};

TEST(StrToInt, Cases) {
  for (const ConversionCase &c : kConversionCases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(platform::strToInt(c.text), c.value);
  }
}

}  // namespace
