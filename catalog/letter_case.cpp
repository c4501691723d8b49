#include "catalog/letter_case.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "catalog/name_encoding.h"

namespace catalog {

namespace {

bool isAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

void lowerAscii(std::string_view text, std::string &out) {
  out.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    out[i] = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
  }
}

// A character folded in full, as UTF-8 (at most three characters of two bytes, or fewer longer).
struct FoldedChar {
  char bytes[7];
  std::uint8_t size;
};

FoldedChar foldedByIcu(char16_t c) {
  UChar folded[8];
  UErrorCode status = U_ZERO_ERROR;
  const UChar source = c;
  const int32_t length = u_strFoldCase(folded, 8, &source, 1, U_FOLD_CASE_DEFAULT, &status);
  FoldedChar result{};
  int32_t size = 0;
  u_strToUTF8(result.bytes, sizeof result.bytes, &size, folded, length, &status);
  result.size = std::uint8_t(U_SUCCESS(status) ? size : 0);
  return result;
}

// The characters of one and two UTF-8 bytes (U+0000 to U+07FF: Latin, Greek, Cyrillic ...)
// folded once, so that most names are folded without ICU.
const std::array<FoldedChar, 0x800> &shortFolds() {
  static const std::array<FoldedChar, 0x800> table = [] {
    std::array<FoldedChar, 0x800> folds{};
    for (char16_t c = 0; c < 0x800; ++c) folds[c] = foldedByIcu(c);
    return folds;
  }();
  return table;
}

// Every byte of a Windows-1250 name, folded.
const std::array<FoldedChar, 256> &windows1250Folds() {
  static const std::array<FoldedChar, 256> table = [] {
    std::array<FoldedChar, 256> folds{};
    for (int b = 0; b < 256; ++b) folds[std::size_t(b)] = foldedByIcu(windows1250Characters()[std::size_t(b)]);
    return folds;
  }();
  return table;
}

}  // namespace

std::string_view CaseFolder::fold(std::string_view nameBytes) {
  if (m_case == LetterCase::kUnicode) return foldUnicode(nameBytes);
  if (m_case == LetterCase::kExact && IsValidUtf8(nameBytes)) return nameBytes;
  if (isAscii(nameBytes)) {
    // Most names: ASCII folds by a to z under every rule.
    lowerAscii(nameBytes, m_folded);
    return m_folded;
  }
  if (IsValidUtf8(nameBytes)) return foldUtf8(nameBytes);
  m_decoded = displayUtf8(nameBytes);
  return foldUtf8(m_decoded);
}

std::string_view CaseFolder::foldUnicode(std::string_view name) {
  // One pass that reads the name as UTF-8 while it can: ASCII and characters of two bytes by
  // tables (no character of two bytes grows past six), anything longer by ICU, and a name that
  // turns out not to be UTF-8 byte by byte in Windows-1250.
  const std::array<FoldedChar, 0x800> &folds = shortFolds();
  m_folded.resize(name.size() * 3);
  char *out = m_folded.data();
  const auto put = [&](const FoldedChar &c) {
    std::memcpy(out, c.bytes, c.size);
    out += c.size;
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x80) {
      *out++ = byte >= 'A' && byte <= 'Z' ? char(byte + 32) : char(byte);
    } else if (byte >= 0xC2 && byte < 0xE0 && i + 1 < name.size() && isUtf8Continuation(name[i + 1])) {
      put(folds[((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(name[++i]) & 0x3Fu)]);
    } else if (byte >= 0xE0 && IsValidUtf8(name)) {
      return foldUtf8(name);
    } else {
      out = m_folded.data();
      for (const char b : name) put(windows1250Folds()[static_cast<unsigned char>(b)]);
      break;
    }
  }
  m_folded.resize(std::size_t(out - m_folded.data()));
  return m_folded;
}

std::string CaseFolder::foldTyped(std::string_view utf8) { return std::string(fold(utf8)); }

std::string_view CaseFolder::foldUtf8(std::string_view utf8) {
  if (m_case == LetterCase::kExact) return utf8;
  if (m_case == LetterCase::kAscii) {
    lowerAscii(utf8, m_folded);
    return m_folded;
  }
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  m_wide.resize(utf8.size());  // UTF-16 never has more units than UTF-8 has bytes
  u_strFromUTF8(reinterpret_cast<UChar *>(m_wide.data()), int32_t(m_wide.size()), &length, utf8.data(),
                int32_t(utf8.size()), &status);
  m_wide.resize(std::size_t(length));
  // Full folding grows a text by three units a character at the most (ΐ gives three).
  m_wideFolded.resize(m_wide.size() * 3);
  length = u_strFoldCase(reinterpret_cast<UChar *>(m_wideFolded.data()), int32_t(m_wideFolded.size()),
                         reinterpret_cast<const UChar *>(m_wide.data()), int32_t(m_wide.size()), U_FOLD_CASE_DEFAULT,
                         &status);
  m_folded.resize(m_wideFolded.size() * 3);
  u_strToUTF8(m_folded.data(), int32_t(m_folded.size()), &length, reinterpret_cast<const UChar *>(m_wideFolded.data()),
              length, &status);
  if (U_FAILURE(status)) return utf8;  // cannot happen with these sizes; compare unfolded then
  m_folded.resize(std::size_t(length));
  return m_folded;
}

}  // namespace catalog
