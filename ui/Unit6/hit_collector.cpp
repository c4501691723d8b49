#include "ui/Unit6/hit_collector.h"

#include "catalog/images.h"
#include "ui/controls/display_cut.h"

namespace ui {

namespace {

constexpr char kSeparator[] = " \\\\ ";  // blank, two backslashes, blank

// Text for a hit line, cut as every shown text is. Names may hold line-feed bytes; shown as they
// are, they would split one hit into two lines once the text is copied.
QString displayText(std::string_view bytes) {
  QString text = decodePathCutForDisplay(bytes);
  for (QChar &c : text) {
    if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      c = QChar::ReplacementCharacter;
  }
  return text;
}

}  // namespace

void HitCollector::add(std::string_view catalogName, const std::string &trackedPath, std::string_view name,
                       std::string_view size, std::string_view date, std::string_view attr) {
  if (m_pictures) {
    m_rows.push_back({std::string(catalogName),
                      {trackedPath, std::string(name), std::string(size), std::string(date), std::string(attr)},
                      catalog::EntryImageIndex(attr, name)});
    return;
  }
  // The catalog and the path change only at directory and end records: their text is decoded
  // once for all the hits in one directory.
  const std::size_t keyLength = catalogName.size() + sizeof kSeparator - 1 + trackedPath.size();
  if (m_linePrefix.isNull() || m_prefixKey.size() != keyLength ||
      std::string_view(m_prefixKey).substr(0, catalogName.size()) != catalogName ||
      std::string_view(m_prefixKey).substr(keyLength - trackedPath.size()) != trackedPath) {
    m_prefixKey.assign(catalogName).append(kSeparator).append(trackedPath);
    m_linePrefix = displayText(m_prefixKey);
  }
  m_lines.push_back(m_linePrefix + displayText(name));
}

}  // namespace ui
