// Whether a catalog's bytes can hold a match at all: never false where a name in them matches,
// and false where no form of the pattern occurs.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "catalog/search_pattern.h"

namespace {

TEST(PatternPresence, Table) {
  const std::string longPart(300, 'q');
  struct Case {
    std::string pattern, bytes;
    bool may;
  } cases[] = {
      {"kůň", "x k\xC5\xAF\xC5\x88 x", true},
      {"kůň", "x k\xF9\xF2 x", true},       // the Windows-1250 form
      {"kůň", "K\xC5\xAE\xC5\x87", false},  // only a to z are folded
      {"abc", "xxaBcxx", true},
      {"abc", "xxabxcx", false},
      {"a*q", "q then a", true},
      {"a*q", "aaaa", false},
      {"*.*", "", true},
      {"*", "anything", false},
      {"**b", "bbb", false},
      {"", "anything", false},
      {"[", "no brackets: directories are matched in them", true},
      {"x]", "no brackets", true},
      {"\xC3\xB1", "\xF1", false},  // ñ has no Windows-1250 form: only the UTF-8 one counts
      {"\xC3\xB1", "\xC3\xB1", true},
      {longPart, "x" + longPart + "x", true},
      {longPart, longPart.substr(1), false},
      {"zz", "z", false},
  };
  for (const Case &c : cases) {
    const catalog::SearchPattern pattern(c.pattern);
    EXPECT_EQ(pattern.mayMatchIn(c.bytes), c.may) << c.pattern << " in " << c.bytes;
  }
}

// Names of a few letters in either case and a few Czech bytes: wherever a name matches, its
// own bytes may hold a match.
TEST(PatternPresence, NeverFalseWhereANameMatches) {
  const char *alphabet[] = {"a", "B", "c", "*", ".", "\xC5\xAF", "\xF9", "[", " "};
  std::mt19937 random(7);
  const auto text = [&](int length) {
    std::string s;
    for (int i = 0; i < length; ++i) s += alphabet[random() % std::size(alphabet)];
    return s;
  };
  for (int round = 0; round < 20000; ++round) {
    catalog::SearchPattern pattern(text(1 + int(random() % 4)));
    const std::string name = text(1 + int(random() % 8));
    if (pattern.matches(name)) {
      ASSERT_TRUE(pattern.mayMatchIn(name)) << name;
    }
  }
}

}  // namespace
