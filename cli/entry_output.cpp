#include "cli/entry_output.h"

#include "catalog/catalog_facts.h"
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
    : m_out(out), m_format(format), m_end(nullTerminated ? '\0' : '\n'), m_names(names) {}

void EntryPrinter::begin() {
  if (m_format != OutputFormat::kCsv) return;
  std::fputs("catalog,path,name,size,date,date_text,attributes", m_out);
  std::fputs(m_end == '\n' ? "\r\n" : std::string(1, m_end).c_str(), m_out);
}

std::string EntryPrinter::isoDate(std::string_view stored) {
  const std::optional<std::time_t> time = m_dates.parse(stored);
  return time ? platform::isoLocalTime(*time) : std::string();
}

void EntryPrinter::print(const EntryFields &entry) {
  const std::string catalogText = catalog::displayUtf8(entry.catalog);
  const std::string folders = catalog::displayJoinedPath(entry.trackedPath);
  const std::string name = catalog::displayUtf8(entry.name);
  const std::string date = catalog::displayUtf8(entry.date);
  const std::string attr = catalog::displayUtf8(entry.attr);
  std::string &line = m_line;
  line.clear();
  switch (m_format) {
    case OutputFormat::kText: {
      const bool stored = m_names == NameBytes::kStored;
      const std::string shownFolders = stored ? catalog::joinedPathBytes(entry.trackedPath) : folders;
      const auto colored = [&](const char *color, std::string_view text) {
        if (m_colored && !text.empty()) line.append(color).append(text).append("\x1b[0m");
        else line.append(text);
      };
      colored("\x1b[35m", stored ? std::string(entry.catalog) : catalogText);
      line.push_back(':');
      colored("\x1b[34m", shownFolders.empty() ? shownFolders : shownFolders + "/");
      line.append(stored ? std::string(entry.name) : name);
      break;
    }
    case OutputFormat::kTsv:
      for (const std::string &field : {catalogText, folders, name, sizeText(entry.size), date, attr})
        line.append(catalog::tsvField(field)).push_back('\t');
      line.pop_back();
      break;
    case OutputFormat::kCsv:
      for (const std::string &field : {catalogText, folders, name, sizeText(entry.size), isoDate(entry.date), date, attr})
        line.append(catalog::csvField(field)).push_back(',');
      line.back() = '\r';  // RFC 4180's line end, unless a NUL ends each record
      if (m_end != '\n') line.pop_back();
      break;
    case OutputFormat::kJson: {
      const std::string size = sizeText(entry.size);
      line.append(catalog::kJsonObjectStart);
      catalog::appendJsonBytes(line, "catalog", entry.catalog, catalogText);
      line.push_back(',');
      catalog::appendJsonBytes(line, "path", catalog::joinedPathBytes(entry.trackedPath), folders);
      line.push_back(',');
      catalog::appendJsonBytes(line, "name", entry.name, name);
      line.append(",\"size\":").append(size.empty() ? "null" : size);
      const std::string iso = isoDate(entry.date);
      line.append(",\"date\":").append(iso.empty() ? "null" : "\"" + iso + "\"");
      line.append(",\"date_text\":").append(catalog::jsonString(date));
      line.append(",\"attributes\":").append(catalog::jsonString(attr)).append("}");
      break;
    }
  }
  line.push_back(m_end);
  std::fwrite(line.data(), 1, line.size(), m_out);
}

}  // namespace cli
