#include "catalog/name_encoding.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace catalog {

namespace {

// The number of continuation bytes after a lead byte, and the range the first of them must lie
// in (which rules out overlong forms, surrogates and code points above U+10FFFF); a negative
// count marks a byte that cannot start a character.
struct LeadRule {
  int continuations;
  unsigned char lo, hi;
};

LeadRule leadRule(unsigned char lead) {
  if (lead < 0x80) return {0, 1, 0};
  if (lead < 0xC2) return {-1, 1, 0};  // a continuation byte, or an overlong 2-byte lead
  if (lead < 0xE0) return {1, 0x80, 0xBF};
  if (lead == 0xE0) return {2, 0xA0, 0xBF};
  if (lead == 0xED) return {2, 0x80, 0x9F};
  if (lead < 0xF0) return {2, 0x80, 0xBF};
  if (lead == 0xF0) return {3, 0x90, 0xBF};
  if (lead < 0xF4) return {3, 0x80, 0xBF};
  if (lead == 0xF4) return {3, 0x80, 0x8F};
  return {-1, 1, 0};
}

bool isAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void appendUtf8(std::string &out, char32_t c) {
  char bytes[4];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, c);
  out.append(bytes, static_cast<std::size_t>(length));
}

}  // namespace

std::size_t utf8LongCharLength(std::string_view bytes) {
  const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
  const std::size_t size = bytes.size();
  if (size == 0) return 0;
  const LeadRule rule = leadRule(*p);
  if (rule.continuations < 0 || size <= static_cast<std::size_t>(rule.continuations)) return 0;
  if (p[1] < rule.lo || p[1] > rule.hi) return 0;
  for (int i = 2; i <= rule.continuations; ++i)
    if (!isUtf8Continuation(static_cast<char>(p[i]))) return 0;
  return 1 + static_cast<std::size_t>(rule.continuations);
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    // Most names are mostly ASCII and Czech letters: eight such bytes are passed over at once.
    std::uint64_t word;
    if (bytes.size() - at >= 8 && (std::memcpy(&word, bytes.data() + at, 8),
                                   (word & 0x8080808080808080ULL) == 0 || wholeShortUtf8Characters(word))) {
      at += 8;
      continue;
    }
    const std::size_t length = utf8CharLength(bytes.substr(at));
    if (length == 0) return false;
    at += length;
  }
  return true;
}

NameEncoding encodingOf(std::string_view bytes) {
  if (isAscii(bytes)) return NameEncoding::kAscii;
  return IsValidUtf8(bytes) ? NameEncoding::kUtf8 : NameEncoding::kWindows1250;
}

const std::array<char16_t, 256> &windows1250Characters() {
  // Read once from ICU's converter.
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> chars{};
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open("windows-1250", &status);
    for (int byte = 0; byte < 256; ++byte) {
      chars[byte] = byte < 0x80 ? char16_t(byte) : char16_t(0xFFFD);
      if (byte < 0x80 || U_FAILURE(status)) continue;
      const char in = char(byte);
      UChar out[4];
      UErrorCode charStatus = U_ZERO_ERROR;
      ucnv_reset(converter);
      const int32_t length = ucnv_toUChars(converter, out, 4, &in, 1, &charStatus);
      if (U_SUCCESS(charStatus) && length == 1) chars[byte] = out[0];
    }
    if (converter) ucnv_close(converter);
    return chars;
  }();
  return table;
}

std::optional<std::string> windows1250FromUtf8(std::string_view utf8) {
  const std::array<char16_t, 256> &table = windows1250Characters();
  std::string bytes;
  bytes.reserve(utf8.size());
  const auto *s = reinterpret_cast<const std::uint8_t *>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) return std::nullopt;
    if (c < 0x80) {
      bytes += char(c);
      continue;
    }
    // Windows-1250 has no character outside the basic plane, and U+FFFD marks its gaps.
    if (c > 0xFFFF || c == 0xFFFD) return std::nullopt;
    const auto found = std::find(table.begin() + 0x80, table.end(), char16_t(c));
    if (found == table.end()) return std::nullopt;
    bytes += char(found - table.begin());
  }
  return bytes;
}

std::string displayUtf8(std::string_view bytes) {
  if (encodingOf(bytes) != NameEncoding::kWindows1250) return std::string(bytes);
  const std::array<char16_t, 256> &table = windows1250Characters();
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char c : bytes) appendUtf8(text, table[static_cast<unsigned char>(c)]);
  return text;
}

std::string displayPathUtf8(std::string_view path, char separator) {
  // The separators are the same byte in both encodings and never part of a UTF-8 sequence.
  if (isAscii(path)) return std::string(path);
  std::string text;
  text.reserve(path.size());
  for (std::size_t from = 0;;) {
    const std::size_t cut = path.find(separator, from);
    text += displayUtf8(path.substr(from, cut == std::string_view::npos ? cut : cut - from));
    if (cut == std::string_view::npos) return text;
    text += separator;
    from = cut + 1;
  }
}

std::string displayJoinedPath(std::string_view catalogPath) {
  return displayPathUtf8(joinedPathBytes(catalogPath), '/');
}

std::string joinedPathBytes(std::string_view catalogPath) {
  if (catalogPath.ends_with('\\')) catalogPath.remove_suffix(1);
  std::string path(catalogPath);
  // No stored name holds a backslash: each one is a separator.
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace catalog
