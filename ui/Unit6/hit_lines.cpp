#include "ui/Unit6/hit_lines.h"

#include <algorithm>

#include "ui/controls/display_cut.h"

namespace ui {

namespace {

constexpr char kSeparator[] = " \\\\ ";  // blank, two backslashes, blank

// The bytes of a directory's text, before decoding.
std::string directoryBytes(std::string_view catalogName, std::string_view trackedPath) {
  return std::string(catalogName).append(kSeparator).append(trackedPath);
}

}  // namespace

QString hitDisplayText(std::string_view bytes) {
  QString text = decodePathCutForDisplay(bytes);
  for (QChar &c : text) {
    if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      c = QChar::ReplacementCharacter;
  }
  return text;
}

void HitLines::add(std::string_view catalogName, std::string_view trackedPath, std::string_view name) {
  if (m_directories.empty() || m_directories.back().catalogName != catalogName ||
      m_directories.back().trackedPath != trackedPath) {
    m_directoryBytes.assign(catalogName).append(kSeparator).append(trackedPath);
    m_directories.push_back({std::string(catalogName), std::string(trackedPath), shownLengthOf(m_directoryBytes)});
  }
  m_hits.push_back(
      {std::uint32_t(m_directories.size() - 1), std::uint32_t(m_names.size()), std::uint32_t(name.size())});
  m_names.append(name);
}

qsizetype HitLines::shownLengthOf(std::string_view directoryBytes) {
  // A byte never decodes to more than one character, so only a longer text may be cut.
  if (directoryBytes.size() > std::size_t(kDisplayLength)) return decodedPathCutLength(directoryBytes);
  return m_directoryLengths.next(directoryBytes);
}

const QString &HitLines::shownDirectory(const Directory &directory) const {
  if (!directory.made) {
    directory.shown = hitDisplayText(directoryBytes(directory.catalogName, directory.trackedPath));
    directory.made = true;
  }
  return directory.shown;
}

QString HitLines::line(int index) const {
  const Hit &hit = m_hits[std::size_t(index)];
  return shownDirectory(m_directories[hit.directory]) + hitDisplayText(nameOf(hit));
}

qsizetype HitLines::lineLength(int index) const {
  const Hit &hit = m_hits[std::size_t(index)];
  // The line-break replacement keeps the length.
  return m_directories[hit.directory].shownLength + decodedPathCutLength(nameOf(hit));
}

qsizetype HitLines::lineLengthBound(int index) const {
  const Hit &hit = m_hits[std::size_t(index)];
  // A byte never decodes to more than one character.
  return m_directories[hit.directory].shownLength + std::min<qsizetype>(hit.nameLength, kDisplayLength);
}

}  // namespace ui
