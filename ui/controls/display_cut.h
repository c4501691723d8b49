// Texts handed to a view, a title, a status panel or a box are cut to a length a person can
// read. A name or a catalog line may be hundreds of megabytes long; laid out whole, Qt's text
// layout runs for minutes or overflows. Only the display is cut: the bytes stay whole wherever
// they are kept.
#pragma once

#include <QString>

#include <string_view>

namespace ui {

// The most characters shown of one text, the "…" of a cut text included.
inline constexpr qsizetype kDisplayLength = 1000;

// `text` as it is when it is no longer than kDisplayLength; else its first characters and "…",
// kDisplayLength in all (never half of a surrogate pair).
QString cutForDisplay(const QString &text);

// The first bytes of `bytes` that are enough for cutForDisplay to cut, so that a huge name is
// never decoded whole: at most four bytes for every character shown (the longest UTF-8
// character), ending between two UTF-8 characters so that valid UTF-8 stays valid. A text
// that is cut here still decodes to more than kDisplayLength characters, so the "…" shows.
std::string_view displayPrefix(std::string_view bytes);

// Bytes as any view shows them: decoded (ui::decodeForDisplay) from displayPrefix, then cut.
QString decodeCutForDisplay(std::string_view bytes);
// A catalog path likewise, decoded name by name (ui::decodePathForDisplay).
QString decodePathCutForDisplay(std::string_view path);
// The number of characters of decodePathCutForDisplay(path), told without decoding a path that
// cannot need the cut.
qsizetype decodedPathCutLength(std::string_view path);

}  // namespace ui
