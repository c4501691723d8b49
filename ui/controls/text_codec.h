// Names are bytes; this is the one place that turns them into text for display and back.
#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// For display only: UTF-8 when the bytes are valid UTF-8, else Windows-1250 (the code page of
// catalogs written on Windows). Never rebuild a file name from the result.
QString decodeForDisplay(std::string_view bytes);

// A catalog path or a hit line, such as "DATA\FOTO\" or "CD \\ A\x.txt": every name between
// backslashes is decoded on its own by the rule above, since one path may hold names written in
// both encodings. For display only. A path on the disc being read takes '/' as `separator`.
QString decodePathForDisplay(std::string_view path, char separator = '\\');

// The number of characters (UTF-16 units) of decodeForDisplay(bytes) and of
// decodePathForDisplay(path), told without decoding.
qsizetype decodedLength(std::string_view bytes);
qsizetype decodedPathLength(std::string_view path, char separator = '\\');

// decodedPathLength of paths told one after another, each from the names it shares with the path
// before: hits come directory by directory, and a directory's path is mostly its neighbour's, so
// only the names after the part they share are looked at.
class PathLengths {
 public:
  qsizetype next(std::string_view path);

 private:
  std::string m_path;  // the path told before
  // For each separator of m_path, in order: where it stands, and the length up to and with it.
  std::vector<std::size_t> m_separatorAt;
  std::vector<qsizetype> m_lengthThrough;
};

// Text typed by the user, as the bytes that reach files and names (UTF-8).
std::string encodeTyped(const QString &text);

}  // namespace ui
