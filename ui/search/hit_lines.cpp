#include "ui/search/hit_lines.h"

#include <algorithm>

#include "ui/controls/display_cut.h"

namespace ui {

namespace {

constexpr std::string_view kSeparator = " \\\\ ";  // blank, two backslashes, blank

}  // namespace

QString hitDisplayText(std::string_view bytes) {
  QString text = decodePathCutForDisplay(bytes);
  for (QChar &c : text) {
    if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      c = QChar::ReplacementCharacter;
  }
  return text;
}

void HitLines::add(std::string_view catalogName, std::string_view trackedPath, std::string_view name,
                   std::string_view location) {
  if (!isLastDirectory(catalogName, trackedPath)) {
    const std::size_t start = m_directoryTexts.size();
    m_directoryTexts.append(catalogName).append(kSeparator).append(trackedPath);
    const std::string_view text = std::string_view(m_directoryTexts).substr(start);
    if (location.empty()) {
      m_directories.push_back({start, text.size(), catalogName.size(), QString(), shownLengthOf(text), QString(), false});
    } else {
      // A catalog's hits share one mark (implicitly shared), made once from the card's text.
      QString mark = !m_directories.empty() && m_directories.back().catalogNameLength == catalogName.size() &&
                             textOf(m_directories.back()).starts_with(catalogName) &&
                             !m_directories.back().locationMark.isEmpty()
                         ? m_directories.back().locationMark
                         : QStringLiteral(" [") + hitDisplayText(location) + u']';
      // The catalog's name and the rest are decoded apart, the mark between them.
      const qsizetype length = decodedPathCutLength(catalogName) + mark.size() +
                               decodedPathCutLength(text.substr(catalogName.size()));
      m_directories.push_back({start, text.size(), catalogName.size(), std::move(mark), length, QString(), false});
    }
  }
  m_hits.push_back(
      {std::uint32_t(m_directories.size() - 1), std::uint32_t(m_names.size()), std::uint32_t(name.size())});
  m_names.append(name);
}

// A new catalog or a new path begins a new directory, even one whose text reads the same.
bool HitLines::isLastDirectory(std::string_view catalogName, std::string_view trackedPath) const {
  if (m_directories.empty()) return false;
  const Directory &last = m_directories.back();
  const std::string_view text = textOf(last);
  return last.catalogNameLength == catalogName.size() && text.substr(0, catalogName.size()) == catalogName &&
         text.substr(catalogName.size() + kSeparator.size()) == trackedPath;
}

qsizetype HitLines::shownLengthOf(std::string_view directoryText) {
  // A byte never decodes to more than one character, so only a longer text may be cut.
  if (directoryText.size() > std::size_t(kDisplayLength)) return decodedPathCutLength(directoryText);
  return m_directoryLengths.next(directoryText);
}

const QString &HitLines::shownDirectory(const Directory &directory) const {
  if (!directory.made) {
    const std::string_view text = textOf(directory);
    directory.shown = directory.locationMark.isEmpty()
                          ? hitDisplayText(text)
                          : hitDisplayText(text.substr(0, directory.catalogNameLength)) + directory.locationMark +
                                hitDisplayText(text.substr(directory.catalogNameLength));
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
