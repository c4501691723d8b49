/*
 * Escapes text byte by byte for three output formats; bytes from 0x80 up are copied unchanged, so
 * UTF-8 sequences pass through whole and unchecked.
 */
#include "catalog/text_fields.h"

#include <cstdio>

namespace catalog {

std::string jsonString(std::string_view utf8) {
  std::string text;
  appendJsonString(text, utf8);
  return text;
}

void appendJsonString(std::string &text, std::string_view utf8) {
  text += '"';
  std::size_t run = 0;  // start of the bytes that need no escape, appended at once
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    // Where char is signed, bytes from 0x80 up would compare below 0x20 without the cast and be
    // escaped as control characters.
    if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) continue;
    text.append(utf8, run, i - run);
    // For a"b the quote at i = 1 flushes "a" and sets run to 2; the append after the loop adds
    // "b".
    run = i + 1;
    switch (c) {
      case '"':
        text += "\\\"";
        break;
      case '\\':
        text += "\\\\";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\r':
        text += "\\r";
        break;
      case '\t':
        text += "\\t";
        break;
      default: {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
        text += escaped;
      }
    }
  }
  text.append(utf8, run, utf8.size() - run);
  text += '"';
}

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
}

std::string tsvField(std::string_view text) {
  std::string field;
  field.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\t':
        field += "\\t";
        break;
      case '\r':
        field += "\\r";
        break;
      case '\n':
        field += "\\n";
        break;
      // Without this a backslash followed by the letter t in the text would read the same as an
      // escaped TAB.
      case '\\':
        field += "\\\\";
        break;
      default:
        field += c;
    }
  }
  return field;
}

}  // namespace catalog
