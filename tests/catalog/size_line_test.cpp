/*
 * Checks that a catalog's size text becomes an unsigned 32-bit number, or an empty optional when
 * it is no such number.
 */
#include "catalog/size_line.h"

#include <gtest/gtest.h>

namespace {

// A negative line wraps by 2^32: -1 gives 4294967295.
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
  };
  for (const auto &c : cases) EXPECT_EQ(catalog::sizeFromLine(c.line), c.size) << c.line;
}

}  // namespace
