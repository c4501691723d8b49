// Names are bytes; this is the one place that turns them into text for display and back.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace ui {

// For display only: UTF-8 when the bytes are valid UTF-8, else Windows-1250 (the code page of
// catalogs written on the original platform). Never rebuild a file name from the result.
QString decodeForDisplay(std::string_view bytes);

// Text typed by the user, as the bytes that reach files and names (UTF-8).
std::string encodeTyped(const QString &text);

}  // namespace ui
