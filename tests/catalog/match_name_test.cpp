// UpperStr and the star pattern test MatchName of the name search.
#include "catalog/search.h"

#include <gtest/gtest.h>

namespace catalog {
namespace {

TEST(UpperStr, OnlyTheLettersAToZ) {
  const struct {
    std::string text, upper;
  } cases[] = {
      {"", ""},
      {"readme.txt", "README.TXT"},
      {"MiXeD 09 [x]_{z}~", "MIXED 09 [X]_{Z}~"},  // '{' and '~' lie next to the letters
      {"`@", "`@"},                               // just outside a to z
      {"Hledan\xfd soubor", "HLEDAN\xfd SOUBOR"},  // ý (Windows-1250) stays small
      {"\xe8\xc8", "\xe8\xc8"},                    // č and Č stay as they are
      {std::string("a\0b", 3), std::string("A\0B", 3)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UpperStr(c.text), c.upper);
  }
}

struct MatchCase {
  const char *pattern, *name;
  bool matches;
};  // both already upper-cased

constexpr MatchCase kMatchCases[] = {
    {"*.*", "README", true},             // the one pattern that matches everything
    {"*.*", "", false},                  // ... but never an end record
    {"", "A.TXT", false},                // the empty text occurs nowhere
    {"*", "A.TXT", false},               // a lone star leaves an empty pattern
    {"**", "A.TXT", false},
    {"TXT", "A.TXT", true},              // no star: a substring anywhere
    {"TXT", "TX", false},
    {"A.TXT", "a.txt", false},           // compared exactly: the caller upper-cases
    {"*ABC", "XABCX", true},
    {"ABC*", "XABCX", true},
    {"*ABC*", "XABCX", true},
    {"*ABC*", "XABX", false},
    {"*.TXT", "A.TXT.BAK", true},        // a text that occurs anywhere, not a suffix
    {"A*B", "BA.TXT", true},             // left and right parts in either order
    {"A*B", "A.TXT", false},
    {"A*A", "A", true},                  // one occurrence serves both parts
    {"AB*BC", "ABC", true},              // the parts may overlap
    {"*A*B", "B-A", true},               // a leading star goes first
    {"A*B*C", "ABC", false},             // the right part keeps its star as a character
    {"A*B*C", "AB*C", true},
    {"NAME*.*", "NAME.TXT", false},
    {"**B", "B", false},                 // empty left part
    {".*", "A.B", true},                 // a dot, then a star: names with a dot
    {".*", "AB", false},
    {"[", "[DIR]", true},                // brackets are part of a directory's name
    {"\xe8", "A\xe8", true},             // a small č matches only a small č
    {"\xe8", "A\xc8", false},
};

TEST(MatchName, Cases) {
  for (const MatchCase &c : kMatchCases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
    EXPECT_EQ(MatchName(c.pattern, c.name), c.matches);
  }
}

}  // namespace
}  // namespace catalog
