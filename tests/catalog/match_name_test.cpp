// UpperStr and the star pattern test MatchName of the name search.
#include "catalog/name_encoding.h"
#include "catalog/search.h"
#include "catalog/search_pattern.h"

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
      {"`@", "`@"},                                // just outside a to z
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
    {"*.*", "README", true},                                  // the one pattern that matches everything
    {"*.*", "", false},                                       // ... but never an end record
    {"", "A.TXT", false},                                     // the empty text occurs nowhere
    {"*", "A.TXT", false},                                    // a lone star leaves an empty pattern
    {"**", "A.TXT", false},       {"TXT", "A.TXT", true},     // no star: a substring anywhere
    {"TXT", "TX", false},         {"A.TXT", "a.txt", false},  // compared exactly: the caller upper-cases
    {"*ABC", "XABCX", true},      {"ABC*", "XABCX", true},
    {"*ABC*", "XABCX", true},     {"*ABC*", "XABX", false},
    {"*.TXT", "A.TXT.BAK", true},                      // a text that occurs anywhere, not a suffix
    {"A*B", "BA.TXT", true},                           // left and right parts in either order
    {"A*B", "A.TXT", false},      {"A*A", "A", true},  // one occurrence serves both parts
    {"AB*BC", "ABC", true},                            // the parts may overlap
    {"*A*B", "B-A", true},                             // a leading star goes first
    {"A*B*C", "ABC", false},                           // the right part keeps its star as a character
    {"A*B*C", "AB*C", true},      {"NAME*.*", "NAME.TXT", false},
    {"**B", "B", false},                                 // empty left part
    {".*", "A.B", true},                                 // a dot, then a star: names with a dot
    {".*", "AB", false},          {"[", "[DIR]", true},  // brackets are part of a directory's name
    {"\xe8", "A\xe8", true},                             // a small č matches only a small č
    {"\xe8", "A\xc8", false},
};

TEST(MatchName, Cases) {
  for (const MatchCase &c : kMatchCases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
    EXPECT_EQ(MatchName(c.pattern, c.name), c.matches);
  }
}

// Every byte value at every place of a name longer than the eight bytes taken at a time.
TEST(UpperStr, EveryByteAtEveryPlace) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = char(byte);
    const char upper = byte >= 'a' && byte <= 'z' ? char(byte - 32) : c;
    for (std::size_t at = 0; at < 19; ++at) {
      std::string text(19, 'q'), want(19, 'Q');
      text[at] = c;
      want[at] = upper;
      ASSERT_EQ(UpperStr(text), want) << "byte " << byte << " at " << at;
    }
  }
}

TEST(UpperStr, IntoAReusedBuffer) {
  std::string buffer = "a longer text left over from an earlier name";
  EXPECT_EQ(UpperStr("x.txt", buffer), "X.TXT");
  EXPECT_EQ(UpperStr("", buffer), "");
  EXPECT_EQ(UpperStr("a name longer than the text left over from an earlier name", buffer),
            "A NAME LONGER THAN THE TEXT LEFT OVER FROM AN EARLIER NAME");
}

TEST(IsValidUtf8, WellFormedOnly) {
  const struct {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"README.TXT", true},
      {std::string("a\0b", 3), true},
      {"\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD", true},  // Žluťoučký
      {"\xE2\x82\xAC \xF0\x9F\x93\xB7", true},          // € and a camera (4 bytes)
      {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", true},           // U+FFFF and U+10FFFF
      {"\x8Elu\x9Dou\xE8k\xFD", false},                 // Žluťoučký in Windows-1250
      {"caf\xC3", false},                               // cut at the end
      {"\xC3(", false},                                 // a lead byte without its follower
      {"\xC0\xAF", false},                              // overlong slash
      {"\xE0\x80\xAF", false},                          // overlong, three bytes
      {"\xED\xA0\x80", false},                          // an encoded surrogate
      {"\xF4\x90\x80\x80", false},                      // above U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\x80", false},  // a lone continuation byte
      {"\xE2\x82", false},
      {"\xE2\x82(", false},
      {"Dlouh\xC3\xA9 jm\xC3\xA9no \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3", false},  // cut after a long name
      {"Dlouh\xC3\xA9 jm\xC3\xA9no \xDF\xBF \xC2\x80 \xC2(", false},            // the last lead lacks its follower
      {"Dlouh\xC3\xA9 jm\xC3\xA9no \xDF\xBF \xC2\x80 \xC2\xC2", false},
      {"Dlouh\xC3\xA9 jm\xC3\xA9no \xDF\xBF \xC2\x80 \xC1\xBF", false},  // overlong after valid pairs
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
  }
}

// Long names are checked eight bytes at a time: a malformed character is found at any place.
TEST(IsValidUtf8, FindsAMalformedCharacterAtEveryPlace) {
  const std::string czech = "Žluťoučký kůň úpěl ďábelské ódy € 📷 ĚŠČŘŽÝÁÍÉ.jpg";
  const std::string malformed[] = {"\x8E",     "\xC3",         "\xC3(",        "\xC0\xAF",
                                   "\xC1\xBF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                   "\xE2\x82", "\xF8\x80",     "\xC3\xA9\xA9"};
  EXPECT_TRUE(IsValidUtf8(czech));
  for (const std::string &bad : malformed) {
    for (std::size_t at = 0; at <= czech.size(); ++at) {
      if (at < czech.size() && isUtf8Continuation(czech[at])) continue;  // inside a letter
      EXPECT_FALSE(IsValidUtf8(czech.substr(0, at) + bad + czech.substr(at))) << at;
      EXPECT_FALSE(IsValidUtf8(czech.substr(0, at) + bad)) << at;
    }
  }
}

// A name is found by the text the user sees: a name valid in UTF-8 is compared with the typed
// text in UTF-8, any other name with the typed text in Windows-1250. The pattern is given here
// as typed (UTF-8); its Windows-1250 form is what the dialog gives beside it.
struct EncodedMatchCase {
  const char *name;       // bytes as stored in the catalog
  const char *typed;      // UTF-8
  const char *typed1250;  // the same text in Windows-1250, nullptr where it has no such form
  bool matches;
};

constexpr EncodedMatchCase kEncodedMatchCases[] = {
    // Žluťoučký kůň.txt in UTF-8 and in Windows-1250.
    {"\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88.txt", "k\xC5\xAF\xC5\x88", "k\xF9\xF2", true},
    {"\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2.txt", "k\xC5\xAF\xC5\x88", "k\xF9\xF2", true},
    // Přihláška.doc in Windows-1250, found by P*ka and by the whole word.
    {"P\xF8ihl\xE1\x9Aka.doc", "P\xC5\x99ihl\xC3\xA1\xC5\xA1ka", "P\xF8ihl\xE1\x9Aka", true},
    {"P\xF8ihl\xE1\x9Aka.doc", "*\xC3\xA1\xC5\xA1*", "*\xE1\x9A*", true},
    {"P\xF8ihl\xE1\x9Aka.doc", "P*ka", "P*ka", true},
    // Only a to z change case, in both encodings: a small ů never finds a capital Ů.
    {"K\xD9\xD2.TXT", "k\xC5\xAF\xC5\x88", "k\xF9\xF2", false},
    {"K\xC5\xAE\xC5\x87.TXT", "k\xC5\xAF\xC5\x88", "k\xF9\xF2", false},
    {"k\xC5\xAF\xC5\x88.TXT", "K\xC5\xAF\xC5\x88", "K\xF9\xF2", true},
    // The typed UTF-8 bytes are not looked for in a Windows-1250 name, nor the reverse: kůň in
    // UTF-8, read as Windows-1250, is "kĹŻĹˇ", which is not what the user typed.
    {"k\xC5\xAF\xC5\x88", "\xC4\xB9", "\xC5", false},
    {"k\xF9\xF2", "k\xC5\xAF", "k\xF9", true},
    // A name valid in both (here "Ăˇ" in Windows-1250, "á" in UTF-8) keeps the UTF-8 reading.
    {"\xC3\xA1.txt", "\xC3\xA1", "\xE1", true},
    {"\xC3\xA1.txt", "\xC4\x82\xCB\x87", "\xC3\xA1", false},
    // A typed character Windows-1250 lacks finds nothing among Windows-1250 names...
    {"\xE8\xE1\x9A.txt", "\xD0\x96*.txt", nullptr, false},
    // ...and still finds UTF-8 names that hold it.
    {"\xD0\x96.txt", "\xD0\x96*.txt", nullptr, true},
    // The euro sign is in the code page.
    {"\x80.txt", "\xE2\x82\xAC*.txt", "\x80*.txt", true},
    // ASCII patterns match the same bytes in every name, whatever its encoding.
    {"\x8Elu\x9D.TXT", "*.txt", "*.txt", true},
    {"\xC5\xBDlu\xC5\xA5.TXT", "*.txt", "*.txt", true},
    {"\x8Elu\x9D.TXT", "*.*", "*.*", true},
    {"", "*.*", "*.*", false},  // an end record never matches
};

TEST(SearchPattern, MatchesEachNameInTheEncodingItIsShownIn) {
  for (const EncodedMatchCase &c : kEncodedMatchCases) {
    SCOPED_TRACE(std::string(c.typed) + " ~ " + c.name);
    const std::optional<std::string> typed1250 = windows1250FromUtf8(c.typed);
    EXPECT_EQ(typed1250, c.typed1250 ? std::optional<std::string>(c.typed1250) : std::nullopt);
    SearchPattern pattern(c.typed);
    EXPECT_EQ(pattern.matches(c.name), c.matches);
  }
}

// A text is found wherever it stands in a name, also across the eight-byte steps of the search,
// and a text that differs in any one byte is not.
TEST(MatchName, TextAtEveryPlace) {
  for (std::size_t length = 1; length <= 12; ++length) {
    for (std::size_t size = length; size <= 30; ++size) {
      for (std::size_t at = 0; at + length <= size; ++at) {
        std::string name(size, 'X');
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += char('A' + i);
        name.replace(at, length, text);
        SCOPED_TRACE(text + " in " + name);
        EXPECT_TRUE(MatchName(text, name));
        EXPECT_TRUE(MatchName("*" + text + "*", name));
        for (std::size_t wrong = 0; wrong < length; ++wrong) {
          std::string other = text;
          other[wrong] = 'Y';
          EXPECT_FALSE(MatchName(other, name));
        }
      }
    }
  }
  EXPECT_FALSE(
      MatchName("AAB", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"));
  EXPECT_TRUE(
      MatchName("AAB", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAB"));
  EXPECT_TRUE(MatchName("\xE8\xFF", std::string("\x00\x00\x00\x00\x00\x00\x00\x00\xE8\xFF", 10)));
}

// One pattern serves a whole search: the buffer it upper-cases into never carries one name's
// bytes into the next test.
TEST(SearchPattern, OnePatternForManyNames) {
  SearchPattern pattern("*ABC");
  EXPECT_TRUE(pattern.matches("a very long name that ends in abc"));
  EXPECT_FALSE(pattern.matches("ab"));
  EXPECT_FALSE(pattern.matches(""));
  EXPECT_TRUE(pattern.matches("xabc"));
}

}  // namespace
}  // namespace catalog
