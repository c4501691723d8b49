#include "catalog/text_fields.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "catalog/name_encoding.h"

namespace catalog {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Whether any of eight bytes is zero (exact for the word as a whole).
constexpr std::uint64_t anyZeroByte(std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; }

// Whether any of eight bytes needs a JSON escape: a control byte, '"', '\\' or DEL.
bool anyJsonEscape(std::uint64_t word) {
  const std::uint64_t control = (word - 0x20 * kOnes) & ~word & kHighBits;
  return (control | anyZeroByte(word ^ ('"' * kOnes)) | anyZeroByte(word ^ ('\\' * kOnes)) |
          anyZeroByte(word ^ (0x7F * kOnes))) != 0;
}

}  // namespace

std::string jsonString(std::string_view utf8) {
  std::string text;
  appendJsonString(text, utf8);
  return text;
}

void appendJsonString(std::string &text, std::string_view utf8) {
  text += '"';
  std::size_t run = 0;  // start of the bytes that need no escape, appended at once
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Names seldom hold a byte to escape: eight bytes are passed over at once.
    std::uint64_t word;
    while (utf8.size() - i >= 8 && (std::memcpy(&word, utf8.data() + i, 8), !anyJsonEscape(word))) i += 8;
    if (i == utf8.size()) break;
    const char c = utf8[i];
    // DEL too: valid JSON either way, but ncdu refuses it unescaped.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c != '"' && c != '\\' && byte >= 0x20 && byte != 0x7F) continue;
    text.append(utf8, run, i - run);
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

void appendJsonBytes(std::string &out, std::string_view key, std::string_view bytes, std::string_view shown) {
  out.append("\"").append(key).append("\":");
  appendJsonString(out, shown);
  if (IsValidUtf8(bytes)) return;
  out.append(",\"").append(key).append("_bytes\":\"").append(base64(bytes)).append("\"");
}

std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    std::uint32_t word = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
    if (left > 1) word |= std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (left > 2) word |= static_cast<unsigned char>(bytes[i + 2]);
    text += kDigits[word >> 18];
    text += kDigits[(word >> 12) & 63];
    text += left > 1 ? kDigits[(word >> 6) & 63] : '=';
    text += left > 2 ? kDigits[word & 63] : '=';
  }
  return text;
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
