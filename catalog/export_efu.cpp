#include "catalog/export_efu.h"

#include <string>

#include "catalog/text_fields.h"

namespace catalog {

namespace {

// Everything wants every file name in quotes.
std::string quotedCsvField(std::string_view text) {
  std::string field = csvField(text);
  return !field.empty() && field.front() == '"' ? field : '"' + field + '"';
}

constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;

// Every entry's file name is its full path: the catalog's name, the directories, the name,
// with Windows' backslashes. A directory lists no size: Everything sums its files.
class EfuWriter : public ExportWriter {
 public:
  explicit EfuWriter(platform::ByteSink &out) : m_out(out) {}

  void beginExport(std::string_view catalogName) override {
    m_catalogName.assign(catalogName);
    m_out.write(
        "\xEF\xBB\xBF"
        "Filename,Size,Date Modified,Attributes\r\n");
  }

  void writeEntry(const ExportEntry &e) override {
    m_path.assign(m_catalogName).append("\\").append(e.parentPath).append(e.nameUtf8);
    m_line.clear();
    m_line += quotedCsvField(m_path);
    m_line += ',';
    if (!e.directory) m_line += std::to_string(e.size);
    m_line += ',';
    if (e.mtime) m_line += std::to_string(fileTimeOf(*e.mtime));
    m_line += ',';
    m_line += std::to_string(e.attrBits);
    m_line += "\r\n";
    m_out.write(m_line);
  }

  void endDirectory() override {}
  void finishExport() override {}

 private:
  platform::ByteSink &m_out;
  std::string m_catalogName;
  std::string m_path;
  std::string m_line;
};

}  // namespace

std::uint64_t fileTimeOf(std::time_t t) {
  const std::int64_t seconds = static_cast<std::int64_t>(t) + kSecondsFrom1601To1970;
  return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds) * 10000000u;
}

std::unique_ptr<ExportWriter> makeEfuWriter(platform::ByteSink &out) { return std::make_unique<EfuWriter>(out); }

}  // namespace catalog
