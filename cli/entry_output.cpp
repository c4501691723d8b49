/*
 * Prints catalog entries one record at a time, as coloured or plain text or as rows of a machine
 * format. begin must come once before the first print, as it writes the CSV header; print then
 * either passes the entry to printText or fills a row for the row writer. Names travel in two
 * forms, the stored bytes and the decoded text, and each output takes the one it needs.
 */
#include "cli/entry_output.h"

#include <algorithm>

#include "catalog/catalog_facts.h"
#include "catalog/entry_rows.h"
#include "catalog/name_encoding.h"
#include "catalog/text_fields.h"

namespace cli {

namespace {

std::string sizeText(std::string_view sizeLine) {
  // A line without a size gives an empty text, which keeps "unknown" apart from a size of "0".
  const std::optional<std::uint32_t> size = catalog::sizeOfLine(sizeLine);
  return size ? std::to_string(*size) : std::string();
}

// MOUNTPOINT/PATH/: where an entry of `folders` lies on its mounted disc.
std::string mountedFolder(std::string mountPoint, const std::string &folders) {
  // "/mnt/cd" with "foto/2001" gives "/mnt/cd/foto/2001/"; the mount point "/" is not given a
  // second slash. The result ends with a slash, so a name can be appended directly.
  if (!mountPoint.ends_with('/')) mountPoint.push_back('/');
  return folders.empty() ? mountPoint : mountPoint + folders + "/";
}

}  // namespace

std::string_view storedName(std::string_view tableName, std::string_view attr) {
  // A directory's name in the table has one extra character at each end, so eight characters give
  // the middle six. The length test below keeps size() - 2 from wrapping round. The result is a
  // view into tableName and must not outlive it.
  const bool directory = !attr.empty() && attr.front() == 'd';
  if (directory && tableName.size() >= 2) return tableName.substr(1, tableName.size() - 2);
  return tableName;
}

EntryPrinter::EntryPrinter(std::FILE *out, OutputFormat format, bool nullTerminated, NameBytes names)
    : m_out(out), m_format(format), m_end(nullTerminated ? '\0' : '\n'), m_names(names), m_rows(rowFormOf(format)) {}

void EntryPrinter::begin(bool realPaths) {
  if (m_format != OutputFormat::kCsv) return;
  catalog::EntryRow shape;
  // The header is made from a sample row: setting realPath, even to an empty text, brings in its
  // column. realPaths must therefore agree with whether the printed entries carry a mount point.
  if (realPaths) shape.realPath = "";
  m_line = catalog::entryRowHeader(m_rows, shape);
  endRecord(m_line);
}

// A record's end: the form's line end, or the NUL asked for.
void EntryPrinter::endRecord(std::string &line) {
  // m_end only tells newline from NUL; for a newline the format's own line end is used, which may
  // be longer than one character.
  if (m_end == '\n') line.append(m_rows.lineEnd());
  else line.push_back(m_end);
  std::fwrite(line.data(), 1, line.size(), m_out);
}

void EntryPrinter::print(const EntryFields &entry) {
  const std::string catalogText = catalog::displayUtf8(entry.catalog);
  const std::string folders = catalog::displayJoinedPath(entry.trackedPath);
  const std::string name = catalog::displayUtf8(entry.name);
  if (m_format == OutputFormat::kText) {
    printText(entry, catalogText, folders, name);
    return;
  }
  const std::string pathBytes = catalog::joinedPathBytes(entry.trackedPath);
  const std::string size = sizeText(entry.size), date = catalog::displayUtf8(entry.date);
  const std::string attr = catalog::displayUtf8(entry.attr);
  catalog::EntryRow row;
  row.catalog = entry.catalog;
  row.catalogShown = catalogText;
  row.path = pathBytes;
  row.pathShown = folders;
  row.name = entry.name;
  row.nameShown = name;
  row.size = size;
  row.date = date;
  row.attributes = attr;
  row.location = entry.location;
  // Declared outside the blocks that fill them, so that they still exist when the row is written
  // below.
  std::string archiveBytes, archiveShown;
  if (!entry.archive.empty()) {
    const std::string step = std::string(entry.archive) + '\\';
    archiveBytes = catalog::joinedPathBytes(step);
    archiveShown = catalog::displayJoinedPath(step);
    row.archive = archiveBytes;
    row.archiveShown = archiveShown;
  }
  std::string realPath, realPathShown;
  if (entry.mountPoint) {
    // The path is built twice, from the stored bytes as it lies on the disc and from the decoded
    // text for display.
    realPath = mountedFolder(std::string(*entry.mountPoint), pathBytes) + std::string(entry.name);
    realPathShown = mountedFolder(catalog::displayUtf8(*entry.mountPoint), folders) + name;
    row.realPath = realPath;
    row.realPathShown = realPathShown;
  }
  m_rows.startRow();
  catalog::writeEntryRow(m_rows, row);
  endRecord(m_rows.line());
}

// The name, its matched places coloured when it is the text they were found in.
void EntryPrinter::appendName(std::string_view name, bool storedBytes) {
  // Stored bytes that are not UTF-8 are not the text the places were found in.
  if (!m_colored || !m_matched || (storedBytes && !catalog::IsValidUtf8(name))) {
    m_line.append(name);
    return;
  }
  // Sorted by start, so that merging needs to look only at the last merged place.
  std::vector<catalog::TextSpan> spans = m_matched(name);
  std::sort(spans.begin(), spans.end(), [](const auto &a, const auto &b) { return a.begin < b.begin; });
  // Places that overlap or touch are coloured as one.
  std::vector<catalog::TextSpan> merged;
  for (const catalog::TextSpan &span : spans) {
    // The places 0-3, 3-5 and 8-9 become 0-5 and 8-9. The larger end is kept because a place may
    // lie wholly inside the one before it: 0-6 and 2-4 stay 0-6.
    if (!merged.empty() && span.begin <= merged.back().end) merged.back().end = std::max(merged.back().end, span.end);
    else merged.push_back(span);
  }
  std::size_t at = 0;
  for (const catalog::TextSpan &span : merged) {
    // The plain text since the last place, then the place itself in colour: "abcdef" with 2-4
    // gives "ab", coloured "cd" and, after the loop, "ef". Merged places are in order and do not
    // overlap, so span.begin - at cannot wrap below zero.
    m_line.append(name, at, span.begin - at).append(TextColors::start(m_colors.match));
    m_line.append(name, span.begin, span.end - span.begin).append(TextColors::kEnd);
    at = span.end;
  }
  m_line.append(name, at);
}

// CATALOG:PATH/NAME, decoded or as the stored bytes, the catalog and path coloured when asked.
void EntryPrinter::printText(const EntryFields &entry, const std::string &catalogText, const std::string &folders,
                             const std::string &name) {
  // Another name for m_line, to which appendName also appends; both therefore build the same
  // record.
  std::string &line = m_line;
  line.clear();
  const bool stored = m_names == NameBytes::kStored;
  const std::string shownFolders = stored ? catalog::joinedPathBytes(entry.trackedPath) : folders;
  const auto colored = [&](const std::string &color, std::string_view text) {
    // Empty text gets no colour codes, so an entry in the top folder leaves no stray pair of them.
    if (m_colored && !text.empty()) line.append(TextColors::start(color)).append(text).append(TextColors::kEnd);
    else line.append(text);
  };
  // With a mount point the entry is printed as its full path, and the catalog's name is left out.
  if (entry.mountPoint) {
    colored(m_colors.path, mountedFolder(stored ? std::string(*entry.mountPoint) : catalog::displayUtf8(*entry.mountPoint),
                                         shownFolders));
  } else {
    colored(m_colors.catalog, stored ? std::string(entry.catalog) : catalogText);
    line.push_back(':');
    // The slash is added only after a folder: "disk:foto/a.jpg", but "disk:a.jpg" in the top
    // folder.
    colored(m_colors.path, shownFolders.empty() ? shownFolders : shownFolders + "/");
  }
  appendName(stored ? entry.name : std::string_view(name), stored);
  line.push_back(m_end);
  std::fwrite(line.data(), 1, line.size(), m_out);
}

}  // namespace cli
