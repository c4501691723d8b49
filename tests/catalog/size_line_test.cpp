/*
 * Checks two size parsers against tables of text and expected result: sizeFromLine takes a bare
 * decimal number, sizeFromText also spaces, fractions and units, and both give an empty optional
 * for text they refuse.
 */
#include "catalog/size_line.h"

#include <gtest/gtest.h>

namespace {

// A negative line is read as its 32-bit pattern, so -1 gives 2^32 - 1 = 4294967295; one step below
// -2147483648 or above 4294967295 gives nothing.
TEST(SizeFromLine, ReadsTheLowBitsBackUnsigned) {
  const struct {
    const char *line;
    std::optional<std::uint32_t> size;
  } cases[] = {
      {"0", 0u},
      {"7", 7u},
      {"2147483647", 2147483647u},
      {"-2147483648", 2147483648u},
      {"-1", 4294967295u},
      {"<DIR>", {}},
      {"", {}},
      {"12x", {}},
      {"4294967296", {}},
      {"-2147483649", {}},
      {"000123", 123u},
      {"999999999", 999999999u},
      {"1000000000", 1000000000u},
      {"4294967295", 4294967295u},
      {"12 ", {}},
      {" 12", {}},
      {"+5", {}},
      {"1-2", {}},
      {"12345678x", {}},
      {"x12345678", {}},
  };
  for (const auto &c : cases) EXPECT_EQ(catalog::sizeFromLine(c.line), c.size) << c.line;
}

TEST(SizeFromText, ReadsBytesAndPowersOf1024) {
  struct Case {
    const char *text;
    std::optional<std::uint64_t> bytes;
  };
  // Comma and point both mark a fraction: 1,5M is 1.5 * 1048576 = 1572864 bytes. 17179869184G is
  // 2^34 * 2^30 = 2^64, just past what 64 bits hold.
  const Case cases[] = {
      {"0", 0},
      {"1536", 1536},
      {" 700k ", 700 * 1024},
      {"1,5M", 1536 * 1024},
      {"1.5 MiB", 1536 * 1024},
      {"2G", 2ull << 30},
      {"4g", 4ull << 30},
      {"10KB", 10 * 1024},
      {"12 B", 12},
      {"", std::nullopt},
      {"k", std::nullopt},
      {"-1", std::nullopt},
      {"1T", std::nullopt},
      {"1 0", std::nullopt},
      {"1.2.3", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"17179869184G", std::nullopt},
      {"10000000000", 10000000000ull},
  };
  for (const Case &c : cases) EXPECT_EQ(catalog::sizeFromText(c.text), c.bytes) << c.text;
}

}  // namespace
