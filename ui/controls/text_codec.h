// Names are bytes; this is the one place that turns them into text for display and back.
#pragma once

#include <QString>

#include <string>
#include <string_view>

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

// Text typed by the user, as the bytes that reach files and names (UTF-8).
std::string encodeTyped(const QString &text);

}  // namespace ui
