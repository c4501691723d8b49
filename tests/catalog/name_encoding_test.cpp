#include "catalog/name_encoding.h"

#include <gtest/gtest.h>

namespace catalog {
namespace {

TEST(NameEncoding, EncodingOfBytes) {
  EXPECT_EQ(encodingOf(""), NameEncoding::kAscii);
  EXPECT_EQ(encodingOf("README.TXT"), NameEncoding::kAscii);
  EXPECT_EQ(encodingOf("\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD"), NameEncoding::kUtf8);
  EXPECT_EQ(encodingOf("\x8Elu\x9Dou\xE8k\xFD"), NameEncoding::kWindows1250);
}

TEST(NameEncoding, TypedTextInWindows1250) {
  EXPECT_EQ(windows1250FromUtf8("Žluťoučký kůň"), std::optional<std::string>("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2"));
  EXPECT_EQ(windows1250FromUtf8("P*ka.doc"), std::optional<std::string>("P*ka.doc"));
  EXPECT_EQ(windows1250FromUtf8(""), std::optional<std::string>(""));
  // The euro sign is in the code page; a camera, the Cyrillic Ж and broken UTF-8 are not.
  EXPECT_EQ(windows1250FromUtf8("€"), std::optional<std::string>("\x80"));
  EXPECT_EQ(windows1250FromUtf8("a📷"), std::nullopt);
  EXPECT_EQ(windows1250FromUtf8("Ж"), std::nullopt);
  EXPECT_EQ(windows1250FromUtf8("\xC3("), std::nullopt);
  EXPECT_EQ(windows1250FromUtf8("\xEF\xBF\xBD"), std::nullopt);  // U+FFFD marks the code page's gaps
}

// Every character of the code page goes to UTF-8 and comes back as its byte.
TEST(NameEncoding, EveryWindows1250CharacterRoundTrips) {
  int defined = 0;
  for (int byte = 0x80; byte < 0x100; ++byte) {
    const std::string one(1, char(byte));
    const std::string shown = displayUtf8(one);
    EXPECT_TRUE(IsValidUtf8(shown)) << byte;
    if (shown == "\xEF\xBF\xBD") continue;  // a byte the code page leaves out
    ++defined;
    EXPECT_EQ(windows1250FromUtf8(shown), std::optional<std::string>(one)) << byte;
  }
  EXPECT_GT(defined, 120);
}

TEST(NameEncoding, DisplayTexts) {
  EXPECT_EQ(displayUtf8("\x8Elu\x9Dou\xE8k\xFD"), "Žluťoučký");
  EXPECT_EQ(displayUtf8("Žluťoučký"), "Žluťoučký");
  EXPECT_EQ(displayUtf8("plain"), "plain");
  // Each name of a path is read on its own.
  EXPECT_EQ(displayPathUtf8("K\xF9\xF2\\Žluťoučký\\x"), "Kůň\\Žluťoučký\\x");
  EXPECT_EQ(displayPathUtf8("K\xF9\xF2/Žluťoučký/", '/'), "Kůň/Žluťoučký/");
}

}  // namespace
}  // namespace catalog

namespace catalog {
namespace {

TEST(NameEncoding, JoinedPaths) {
  EXPECT_EQ(displayJoinedPath(""), "");
  EXPECT_EQ(displayJoinedPath("A\\"), "A");
  EXPECT_EQ(displayJoinedPath("K\xF9\xF2\\Žluťoučký\\"), "Kůň/Žluťoučký");
}

}  // namespace
}  // namespace catalog
