#include "ui/controls/display_cut.h"

#include "catalog/name_encoding.h"
#include "ui/controls/text_codec.h"

namespace ui {

namespace {

constexpr std::size_t kMaxBytesPerCharacter = 4;
// One character more than is shown, so that a text cut here is still seen to be cut.
constexpr std::size_t kPrefixBytes = kMaxBytesPerCharacter * (kDisplayLength + 1);

}  // namespace

QString cutForDisplay(const QString &text) {
  if (text.size() <= kDisplayLength) return text;
  qsizetype keep = kDisplayLength - 1;
  if (text.at(keep - 1).isHighSurrogate()) --keep;
  return text.left(keep) + QChar(0x2026);
}

std::string_view displayPrefix(std::string_view bytes) {
  if (bytes.size() <= kPrefixBytes) return bytes;
  std::size_t end = kPrefixBytes;
  // At most three continuation bytes belong to one character.
  for (int step = 0; step < 3 && catalog::isUtf8Continuation(bytes[end]); ++step) --end;
  return bytes.substr(0, end);
}

QString decodeCutForDisplay(std::string_view bytes) { return cutForDisplay(decodeForDisplay(displayPrefix(bytes))); }

QString decodePathCutForDisplay(std::string_view path) {
  return cutForDisplay(decodePathForDisplay(displayPrefix(path)));
}

qsizetype decodedPathCutLength(std::string_view path) {
  // A byte never decodes to more than one character, so a path of at most kDisplayLength bytes is
  // never cut.
  if (path.size() <= std::size_t(kDisplayLength)) return decodedPathLength(path);
  return decodePathCutForDisplay(path).size();
}

}  // namespace ui
