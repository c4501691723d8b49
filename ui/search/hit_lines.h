// The hit lines of a search in text mode, kept as the hits' bytes and made when they are shown.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls/text_codec.h"
#include "ui/controls/text_lines_view.h"

namespace ui {

// A line is the catalog's name, where its disc is kept in brackets when its card says
// ("FOTKY [Skříň 2] \\ ..."), the separator " \\ ", the hit's path and its name, each part
// decoded and cut as every shown text is. Hits of one directory come one after another and share
// one text of their catalog and path. Texts are made when a line is first asked for, not when a
// hit is added. The bytes are copies, so the lines outlive the table they were found in.
class HitLines final : public TextLineSource {
 public:
  // `location` is the catalog's card's (UTF-8; "" for none), the same for all hits of a catalog.
  void add(std::string_view catalogName, std::string_view trackedPath, std::string_view name,
           std::string_view location = {});

  int lineCount() const override { return int(m_hits.size()); }
  QString line(int index) const override;
  qsizetype lineLength(int index) const override;
  qsizetype lineLengthBound(int index) const override;

 private:
  // The catalog's name, the separator and the path, in m_directoryTexts.
  struct Directory {
    std::size_t textStart;
    std::size_t textLength;
    std::size_t catalogNameLength;
    QString locationMark;   // " [LOCATION]" after the catalog's name, or empty
    qsizetype shownLength;  // of `shown`, told when the directory is added
    mutable QString shown;  // made when the first of its lines is asked for
    mutable bool made = false;
  };
  std::string_view textOf(const Directory &directory) const {
    return std::string_view(m_directoryTexts).substr(directory.textStart, directory.textLength);
  }
  bool isLastDirectory(std::string_view catalogName, std::string_view trackedPath) const;
  const QString &shownDirectory(const Directory &directory) const;
  qsizetype shownLengthOf(std::string_view directoryText);
  struct Hit {
    std::uint32_t directory;  // index into m_directories
    std::uint32_t nameStart;  // the name's bytes in m_names
    std::uint32_t nameLength;
  };
  std::string_view nameOf(const Hit &hit) const {
    return std::string_view(m_names).substr(hit.nameStart, hit.nameLength);
  }

  std::vector<Directory> m_directories;
  std::string m_directoryTexts;
  PathLengths m_directoryLengths;
  std::vector<Hit> m_hits;
  std::string m_names;
};

// A shown text of hit bytes: decoded name by name and cut, with every line break made the
// replacement character, as a line break in a name would split one hit into two lines once the
// text is copied.
QString hitDisplayText(std::string_view bytes);

}  // namespace ui
