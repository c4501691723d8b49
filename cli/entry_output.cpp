#include "cli/entry_output.h"

#include "catalog/catalog_facts.h"
#include "catalog/name_encoding.h"
#include "cli/output.h"

namespace cli {

namespace {

std::string sizeText(std::string_view sizeLine) {
  const std::optional<std::uint32_t> size = catalog::sizeOfLine(sizeLine);
  return size ? std::to_string(*size) : std::string();
}

}  // namespace

std::string displayFolders(std::string_view trackedPath) {
  std::string text = catalog::displayPathUtf8(trackedPath);
  for (char &c : text)
    if (c == '\\') c = '/';
  if (!text.empty() && text.back() == '/') text.pop_back();
  return text;
}

std::optional<EntryFormat> entryFormatNamed(std::string_view name) {
  if (name == "text") return EntryFormat::kText;
  if (name == "tsv") return EntryFormat::kTsv;
  if (name == "csv") return EntryFormat::kCsv;
  if (name == "json") return EntryFormat::kJson;
  return std::nullopt;
}

std::string_view storedName(std::string_view tableName, std::string_view attr) {
  const bool directory = !attr.empty() && attr.front() == 'd';
  if (directory && tableName.size() >= 2) return tableName.substr(1, tableName.size() - 2);
  return tableName;
}

EntryPrinter::EntryPrinter(std::FILE *out, EntryFormat format, bool nullTerminated)
    : m_out(out), m_format(format), m_end(nullTerminated ? '\0' : '\n') {}

void EntryPrinter::begin() {
  if (m_format != EntryFormat::kCsv) return;
  std::fputs("catalog,path,name,size,date,attributes", m_out);
  std::fputc(m_end, m_out);
}

void EntryPrinter::print(const EntryFields &entry) {
  const std::string catalogText = catalog::displayUtf8(entry.catalog);
  const std::string folders = displayFolders(entry.trackedPath);
  const std::string name = catalog::displayUtf8(entry.name);
  const std::string date = catalog::displayUtf8(entry.date);
  const std::string attr = catalog::displayUtf8(entry.attr);
  std::string &line = m_line;
  line.clear();
  switch (m_format) {
    case EntryFormat::kText:
      line.append(catalogText).append(":").append(folders);
      if (!folders.empty()) line.push_back('/');
      line.append(name);
      break;
    case EntryFormat::kTsv:
      for (const std::string &field : {catalogText, folders, name, sizeText(entry.size), date, attr})
        line.append(tsvField(field)).push_back('\t');
      line.pop_back();
      break;
    case EntryFormat::kCsv:
      for (const std::string &field : {catalogText, folders, name, sizeText(entry.size), date, attr})
        line.append(csvField(field)).push_back(',');
      line.pop_back();
      break;
    case EntryFormat::kJson: {
      const std::string size = sizeText(entry.size);
      line.append("{\"catalog\":").append(jsonString(catalogText));
      line.append(",\"path\":").append(jsonString(folders));
      line.append(",\"name\":").append(jsonString(name));
      line.append(",\"size\":").append(size.empty() ? "null" : size);
      line.append(",\"date\":").append(jsonString(date));
      line.append(",\"attributes\":").append(jsonString(attr)).append("}");
      break;
    }
  }
  line.push_back(m_end);
  std::fwrite(line.data(), 1, line.size(), m_out);
}

}  // namespace cli
