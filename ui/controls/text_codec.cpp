#include "ui/controls/text_codec.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>

#include "catalog/search_pattern.h"

namespace ui {
namespace {

// The 256 characters of Windows-1250, read once from ICU's converter. A byte the code page leaves
// undefined shows as the replacement character.
const std::array<char16_t, 256> &windows1250Table() {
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

bool isAscii(std::string_view bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

QString decodeWindows1250(std::string_view bytes) {
  const std::array<char16_t, 256> &table = windows1250Table();
  QString text(qsizetype(bytes.size()), Qt::Uninitialized);
  QChar *out = text.data();
  for (const char c : bytes) *out++ = QChar(table[static_cast<unsigned char>(c)]);
  return text;
}

}  // namespace

QString decodeForDisplay(std::string_view bytes) {
  // Most names are plain ASCII, which reads the same in both encodings.
  if (isAscii(bytes)) return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
  // The search picks its pattern by the same test, so a name is found by the text shown.
  if (catalog::IsValidUtf8(bytes)) return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  return decodeWindows1250(bytes);
}

QString decodePathForDisplay(std::string_view path, char separator) {
  // Both separators are the same byte in both encodings and never part of a UTF-8 sequence.
  if (isAscii(path)) return QString::fromLatin1(path.data(), qsizetype(path.size()));
  QString text;
  text.reserve(qsizetype(path.size()));
  for (std::size_t from = 0;;) {
    const std::size_t slash = path.find(separator, from);
    text += decodeForDisplay(path.substr(from, slash == std::string_view::npos ? slash : slash - from));
    if (slash == std::string_view::npos) return text;
    text += QChar::fromLatin1(separator);
    from = slash + 1;
  }
}

qsizetype decodedLength(std::string_view bytes) {
  if (isAscii(bytes) || !catalog::IsValidUtf8(bytes)) return qsizetype(bytes.size());  // a byte a character
  // QString::fromUtf8 drops a byte order mark at the start.
  qsizetype units = bytes.starts_with("\xEF\xBB\xBF") ? -1 : 0;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;  // a character begins
    if (byte >= 0xF0) ++units;           // beyond the 16-bit range: two units
  }
  return units;
}

qsizetype decodedPathLength(std::string_view path, char separator) {
  if (isAscii(path)) return qsizetype(path.size());
  qsizetype length = 0;
  for (std::size_t from = 0;; ++length) {  // a separator between two names: one character
    const std::size_t slash = path.find(separator, from);
    length += decodedLength(path.substr(from, slash == std::string_view::npos ? slash : slash - from));
    if (slash == std::string_view::npos) return length;
    from = slash + 1;
  }
}

std::string encodeTyped(const QString &text) { return text.toUtf8().toStdString(); }

std::optional<std::string> encodeWindows1250(const QString &text) {
  const std::array<char16_t, 256> &table = windows1250Table();
  std::string bytes;
  bytes.reserve(std::size_t(text.size()));
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      bytes += char(c.unicode());
      continue;
    }
    const auto found = std::find(table.begin() + 0x80, table.end(), c.unicode());
    if (found == table.end() || *found == 0xFFFD) return std::nullopt;
    bytes += char(found - table.begin());
  }
  return bytes;
}

}  // namespace ui
