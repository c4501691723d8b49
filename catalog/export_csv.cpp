#include "catalog/export_csv.h"

#include "catalog/name_encoding.h"
#include "catalog/size_line.h"
#include "catalog/text_fields.h"

namespace catalog {

namespace {

void appendRow(std::string &line, std::string_view pathUtf8, std::string_view nameUtf8, bool directory,
               std::uint32_t size, std::string_view date, std::string_view attr) {
  line += csvField(pathUtf8);
  line += ',';
  line += csvField(nameUtf8);
  line += ',';
  if (!directory) line += std::to_string(size);
  line += ',';
  line += csvField(displayUtf8(date));
  line += ',';
  line += csvField(attr);
  line += "\r\n";
}

// The path column is the catalog path as the program shows it: each directory followed by a
// backslash.
class CsvWriter : public ExportWriter {
 public:
  explicit CsvWriter(platform::ByteSink &out) : m_out(out) {}

  void beginExport(std::string_view) override { m_out.write(kCsvHeader); }

  void writeEntry(const ExportEntry &e) override {
    m_line.clear();
    appendRow(m_line, e.parentPath, e.nameUtf8, e.directory, e.size, e.dateText, e.attr);
    m_out.write(m_line);
  }

  void endDirectory() override {}
  void finishExport() override {}

 private:
  platform::ByteSink &m_out;
  std::string m_line;
};

}  // namespace

std::unique_ptr<ExportWriter> makeCsvWriter(platform::ByteSink &out) { return std::make_unique<CsvWriter>(out); }

std::string hitCsvRow(std::string_view catalogName, std::string_view path, std::string_view storedName,
                      std::string_view size, std::string_view date, std::string_view attr) {
  const bool directory = !attr.empty() && attr.front() == 'd';
  if (directory && storedName.size() >= 2 && storedName.front() == '[' && storedName.back() == ']')
    storedName = storedName.substr(1, storedName.size() - 2);
  std::string line;
  line += csvField(displayUtf8(catalogName));
  line += ',';
  appendRow(line, displayPathUtf8(path), displayUtf8(storedName), directory, sizeFromLine(size).value_or(0), date,
            attr);
  return line;
}

}  // namespace catalog
