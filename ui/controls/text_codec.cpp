#include "ui/controls/text_codec.h"

#include <QStringDecoder>

#include <unicode/ucnv.h>

#include <array>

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
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  if (!utf8.hasError()) return text;
  return decodeWindows1250(bytes);
}

std::string encodeTyped(const QString &text) { return text.toUtf8().toStdString(); }

}  // namespace ui
