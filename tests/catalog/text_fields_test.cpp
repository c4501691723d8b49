// The fields of the machine-readable outputs: a JSON string escapes the quote, the backslash
// and every control byte, and reads back as the text it was made of.
#include "catalog/text_fields.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "catalog/json_reader.h"
#include "platform/byte_stream.h"
#include "tests/support/tree_fixture.h"

namespace {

struct JsonCase {
  std::string text;
  std::string literal;
};

TEST(JsonString, EscapesQuotesBackslashesAndControlBytes) {
  const JsonCase cases[] = {
      {"", "\"\""},
      {"kůň.txt", "\"kůň.txt\""},
      {"a\"b", "\"a\\\"b\""},
      {"dir\\with\\backslash", "\"dir\\\\with\\\\backslash\""},
      {"\\", "\"\\\\\""},
      {"line\nfeed", "\"line\\nfeed\""},
      {"cr\r", "\"cr\\r\""},
      {"tab\there", "\"tab\\there\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"\x01\x1A\x1F", "\"\\u0001\\u001a\\u001f\""},
      {"\x7F~ ", "\"\\u007f~ \""},  // DEL, which ncdu refuses unescaped
  };
  for (const JsonCase &c : cases) EXPECT_EQ(catalog::jsonString(c.text), c.literal) << c.literal;
}

// Long names are passed over eight bytes at a time: a byte to escape is found at any place.
TEST(JsonString, EscapesAByteAtEveryPlaceOfALongName) {
  const JsonCase escapes[] = {{"\"", "\\\""},      {"\\", "\\\\"},     {"\n", "\\n"}, {std::string(1, '\0'), "\\u0000"},
                              {"\x1F", "\\u001f"}, {"\x7F", "\\u007f"}};
  const std::string name = "Žluťoučký kůň úpěl ďábelské ódy.jpg";
  for (const JsonCase &e : escapes) {
    for (std::size_t at = 0; at <= name.size(); ++at) {
      const std::string text = name.substr(0, at) + e.text + name.substr(at);
      EXPECT_EQ(catalog::jsonString(text), '"' + name.substr(0, at) + e.literal + name.substr(at) + '"') << at;
    }
  }
}

// Bytes that may not be UTF-8: the same literal as of UTF-8 text, or nothing at all when any
// character anywhere is malformed, short or long, among escapes or not.
TEST(JsonString, OfBytesOnlyWhenTheyAreUtf8) {
  const std::string czech = "Žluťoučký kůň úpěl ďábelské ódy € 📷.jpg";
  const std::string malformed[] = {
      "\x8E", "\xC3", "\xC3(", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"};
  for (const std::string &text : {std::string(), czech, czech + "\"\\\n\x7F" + czech, std::string("a\0b", 3)}) {
    std::string out = "[";
    EXPECT_TRUE(catalog::appendJsonStringIfUtf8(out, text)) << text;
    EXPECT_EQ(out, "[" + catalog::jsonString(text)) << text;
  }
  for (const std::string &bad : malformed) {
    for (std::size_t at = 0; at <= czech.size(); ++at) {
      if (at < czech.size() && (static_cast<unsigned char>(czech[at]) & 0xC0) == 0x80) continue;  // inside a letter
      for (const std::string &text : {czech.substr(0, at) + bad + czech.substr(at), czech.substr(0, at) + bad,
                                      czech.substr(0, at) + "\"" + bad + "\\" + czech.substr(at)}) {
        std::string out = "[";
        EXPECT_FALSE(catalog::appendJsonStringIfUtf8(out, text)) << at;
        EXPECT_EQ(out, "[");
      }
    }
  }
}

TEST(JsonString, ReadsBackAsTheTextForEveryByte) {
  std::string every;
  for (int byte = 0; byte < 0x80; ++byte) every += static_cast<char>(byte);
  every += "\\\\\"";
  const fixture::TempDir dir;
  const std::string path = dir / "string.json";
  std::ofstream(path, std::ios::binary) << catalog::jsonString(every);
  platform::ByteSource in(path);
  catalog::JsonReader reader(in);
  ASSERT_EQ(reader.next(), catalog::JsonReader::Token::kString);
  EXPECT_EQ(reader.text(), every);
  EXPECT_EQ(reader.next(), catalog::JsonReader::Token::kEnd);
}

}  // namespace
