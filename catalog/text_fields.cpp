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
inline bool anyJsonEscape(std::uint64_t word) {
  const std::uint64_t control = (word - 0x20 * kOnes) & ~word & kHighBits;
  return (control | anyZeroByte(word ^ ('"' * kOnes)) | anyZeroByte(word ^ ('\\' * kOnes)) |
          anyZeroByte(word ^ (0x7F * kOnes))) != 0;
}

void appendJsonEscape(std::string &text, char c) {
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

bool cancel(std::string &text, std::size_t start) {
  text.resize(start);
  return false;
}

// The string literal of `bytes` appended to `text`; with kCheckUtf8, false (and `text` as it
// was) when they are not well-formed UTF-8, found in the same pass.
template <bool kCheckUtf8>
bool appendJson(std::string &text, std::string_view bytes) {
  const std::size_t start = text.size();
  text += '"';
  std::size_t run = 0;  // start of the bytes that need no escape, appended at once
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Names seldom hold a byte to escape: eight bytes are passed over at once.
    std::uint64_t word;
    if (bytes.size() - i >= 8 && (std::memcpy(&word, bytes.data() + i, 8), !anyJsonEscape(word))) {
      if (!kCheckUtf8 || (word & kHighBits) == 0 || wholeShortUtf8Characters(word)) {
        i += 8;
        continue;
      }
      // The characters that begin in these bytes, the last of them perhaps ending beyond.
      for (const std::size_t end = i + 8; i < end;) {
        const std::size_t length = utf8CharLength(bytes.substr(i));
        if (length == 0) return cancel(text, start);
        i += length;
      }
      continue;
    }
    const char c = bytes[i];
    const unsigned char byte = static_cast<unsigned char>(c);
    if (kCheckUtf8 && byte >= 0x80) {
      const std::size_t length = utf8CharLength(bytes.substr(i));
      if (length == 0) return cancel(text, start);
      i += length;
      continue;
    }
    // DEL too: valid JSON either way, but ncdu refuses it unescaped.
    if (c != '"' && c != '\\' && byte >= 0x20 && byte != 0x7F) {
      ++i;
      continue;
    }
    text.append(bytes, run, i - run);
    appendJsonEscape(text, c);
    run = ++i;
  }
  text.append(bytes, run, bytes.size() - run);
  text += '"';
  return true;
}

}  // namespace

std::string jsonString(std::string_view utf8) {
  std::string text;
  appendJsonString(text, utf8);
  return text;
}

void appendJsonString(std::string &text, std::string_view utf8) { appendJson<false>(text, utf8); }

bool appendJsonStringIfUtf8(std::string &text, std::string_view bytes) { return appendJson<true>(text, bytes); }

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
