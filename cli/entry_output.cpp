#include "cli/entry_output.h"

#include "catalog/catalog_facts.h"
#include "catalog/entry_rows.h"
#include "catalog/name_encoding.h"
#include "catalog/text_fields.h"

namespace cli {

namespace {

std::string sizeText(std::string_view sizeLine) {
  const std::optional<std::uint32_t> size = catalog::sizeOfLine(sizeLine);
  return size ? std::to_string(*size) : std::string();
}

}  // namespace

std::string_view storedName(std::string_view tableName, std::string_view attr) {
  const bool directory = !attr.empty() && attr.front() == 'd';
  if (directory && tableName.size() >= 2) return tableName.substr(1, tableName.size() - 2);
  return tableName;
}

EntryPrinter::EntryPrinter(std::FILE *out, OutputFormat format, bool nullTerminated, NameBytes names)
    : m_out(out), m_format(format), m_end(nullTerminated ? '\0' : '\n'), m_names(names), m_rows(rowFormOf(format)) {}

void EntryPrinter::begin() {
  if (m_format != OutputFormat::kCsv) return;
  m_line = catalog::entryRowHeader(m_rows, {});
  endRecord();
}

// A record's end: the form's line end, or the NUL asked for.
void EntryPrinter::endRecord() {
  if (m_end == '\n') m_line.append(m_rows.lineEnd());
  else m_line.push_back(m_end);
  std::fwrite(m_line.data(), 1, m_line.size(), m_out);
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
  std::string archiveBytes, archiveShown;
  if (!entry.archive.empty()) {
    const std::string step = std::string(entry.archive) + '\\';
    archiveBytes = catalog::joinedPathBytes(step);
    archiveShown = catalog::displayJoinedPath(step);
    row.archive = archiveBytes;
    row.archiveShown = archiveShown;
  }
  m_rows.startRow();
  catalog::writeEntryRow(m_rows, row);
  m_line = m_rows.line();
  endRecord();
}

// CATALOG:PATH/NAME, decoded or as the stored bytes, the catalog and path coloured when asked.
void EntryPrinter::printText(const EntryFields &entry, const std::string &catalogText, const std::string &folders,
                             const std::string &name) {
  std::string &line = m_line;
  line.clear();
  const bool stored = m_names == NameBytes::kStored;
  const std::string shownFolders = stored ? catalog::joinedPathBytes(entry.trackedPath) : folders;
  const auto colored = [&](const char *color, std::string_view text) {
    if (m_colored && !text.empty()) line.append(color).append(text).append("\x1b[0m");
    else line.append(text);
  };
  if (entry.mountPoint) {
    const std::string mountPoint = stored ? std::string(*entry.mountPoint) : catalog::displayUtf8(*entry.mountPoint);
    colored("\x1b[34m", mountPoint + (mountPoint.ends_with('/') ? "" : "/") + shownFolders + (shownFolders.empty() ? "" : "/"));
  } else {
    colored("\x1b[35m", stored ? std::string(entry.catalog) : catalogText);
    line.push_back(':');
    colored("\x1b[34m", shownFolders.empty() ? shownFolders : shownFolders + "/");
  }
  line.append(stored ? std::string(entry.name) : name);
  line.push_back(m_end);
  std::fwrite(line.data(), 1, line.size(), m_out);
}

}  // namespace cli
