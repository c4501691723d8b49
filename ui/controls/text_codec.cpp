#include "ui/controls/text_codec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "catalog/name_encoding.h"

namespace ui {
namespace {

QString decodeWindows1250(std::string_view bytes) {
  const std::array<char16_t, 256> &table = catalog::windows1250Characters();
  QString text(qsizetype(bytes.size()), Qt::Uninitialized);
  QChar *out = text.data();
  for (const char c : bytes) *out++ = QChar(table[static_cast<unsigned char>(c)]);
  return text;
}

}  // namespace

QString decodeForDisplay(std::string_view bytes) {
  // The search picks its pattern by the same test, so a name is found by the text shown.
  switch (catalog::encodingOf(bytes)) {
    case catalog::NameEncoding::kAscii:
      return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    case catalog::NameEncoding::kUtf8:
      return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    case catalog::NameEncoding::kWindows1250:
      break;
  }
  return decodeWindows1250(bytes);
}

QString decodePathForDisplay(std::string_view path, char separator) {
  // Both separators are the same byte in both encodings and never part of a UTF-8 sequence.
  if (catalog::encodingOf(path) == catalog::NameEncoding::kAscii)
    return QString::fromLatin1(path.data(), qsizetype(path.size()));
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
  // A byte a character, as ASCII and Windows-1250 read.
  if (catalog::encodingOf(bytes) != catalog::NameEncoding::kUtf8) return qsizetype(bytes.size());
  // QString::fromUtf8 drops a byte order mark at the start.
  qsizetype units = bytes.starts_with("\xEF\xBB\xBF") ? -1 : 0;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (!catalog::isUtf8Continuation(c)) ++units;  // a character begins
    if (byte >= 0xF0) ++units;           // beyond the 16-bit range: two units
  }
  return units;
}

qsizetype decodedPathLength(std::string_view path, char separator) {
  if (catalog::encodingOf(path) == catalog::NameEncoding::kAscii) return qsizetype(path.size());
  qsizetype length = 0;
  for (std::size_t from = 0;; ++length) {  // a separator between two names: one character
    const std::size_t slash = path.find(separator, from);
    length += decodedLength(path.substr(from, slash == std::string_view::npos ? slash : slash - from));
    if (slash == std::string_view::npos) return length;
    from = slash + 1;
  }
}

namespace {

// How many bytes two texts begin with alike, found eight at a time.
std::size_t sharedPrefixLength(std::string_view a, std::string_view b) {
  const std::size_t length = std::min(a.size(), b.size());
  std::size_t at = 0;
  for (; at + 8 <= length; at += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + at, 8);
    std::memcpy(&y, b.data() + at, 8);
    if (x != y) break;
  }
  while (at < length && a[at] == b[at]) ++at;
  return at;
}

}  // namespace

qsizetype PathLengths::next(std::string_view path) {
  constexpr char kSeparator = '\\';
  // The separators before the first byte that differs stand in both paths, with the same names
  // before them.
  const std::size_t shared = sharedPrefixLength(path, m_path);
  const auto kept = std::lower_bound(m_separatorAt.begin(), m_separatorAt.end(), shared) - m_separatorAt.begin();
  m_separatorAt.resize(std::size_t(kept));
  m_lengthThrough.resize(std::size_t(kept));
  qsizetype length = m_lengthThrough.empty() ? 0 : m_lengthThrough.back();
  std::size_t from = m_separatorAt.empty() ? 0 : m_separatorAt.back() + 1;
  for (std::size_t at; (at = path.find(kSeparator, from)) != std::string_view::npos; from = at + 1) {
    length += decodedLength(path.substr(from, at - from)) + 1;
    m_separatorAt.push_back(at);
    m_lengthThrough.push_back(length);
  }
  m_path.assign(path);
  return length + decodedLength(path.substr(from));
}

std::string encodeTyped(const QString &text) { return text.toUtf8().toStdString(); }

}  // namespace ui
