#include "catalog/export_ncdu.h"

#include <charconv>

#include "catalog/name_encoding.h"
#include "catalog/text_fields.h"

namespace catalog {

namespace {

void appendSignedNumber(std::string &out, std::int64_t value) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Items stand one a line, as ncdu writes them: each after a comma and a line feed.
class NcduWriter : public ExportWriter {
 public:
  // ncdu's JSON holds no paths and no attributes; a name's UTF-8 check is the escape's pass.
  NcduWriter(platform::ByteSink &out, const ExportOptions &options) : ExportWriter(0), m_out(out), m_options(options) {}

  void beginExport(std::string_view catalogName) override {
    m_line = "[1,2,{\"progname\":\"diskarta\",\"timestamp\":";
    appendSignedNumber(m_line, m_options.now != 0 ? m_options.now : std::time(nullptr));
    // The catalog holds sizes modulo 4 GiB; so does every size of this file.
    m_line += ",\"sizes\":\"the low 32 bits of each size in bytes (modulo 4 GiB), as the catalog records them\"},\n[";
    m_line += "{\"name\":";
    appendJsonString(m_line, catalogName);
    m_line += '}';
    flush();
  }

  void writeEntry(const ExportEntry &e) override {
    m_line += ",\n";
    if (e.directory) m_line += '[';
    m_line += "{\"name\":";
    if (!appendJsonStringIfUtf8(m_line, e.name)) appendJsonString(m_line, displayUtf8(e.name));
    // ncdu leaves out what is zero.
    if (e.size != 0) {
      // asize and dsize are the same number: its digits are made once.
      char digits[16];
      const std::string_view size(digits, std::to_chars(digits, digits + sizeof digits, e.size).ptr - digits);
      m_line.append(",\"asize\":").append(size).append(",\"dsize\":").append(size);
    }
    // ncdu reads mtime unsigned and stops at a date before 1970: such a date is left out.
    if (e.mtime && *e.mtime >= 0) {
      m_line += ",\"mtime\":";
      appendSignedNumber(m_line, *e.mtime);
    }
    m_line += '}';
    flushFull();
  }

  void endDirectory() override { m_line += ']'; }

  void finishExport() override {
    m_line += "]]\n";
    flush();
  }

 private:
  // Lines are handed to the sink in blocks: one call and one copy per block, not per entry.
  static constexpr std::size_t kBlock = 64 * 1024;
  void flushFull() {
    if (m_line.size() >= kBlock) flush();
  }
  void flush() {
    m_out.write(m_line);
    m_line.clear();
  }

  platform::ByteSink &m_out;
  ExportOptions m_options;
  std::string m_line;
};

}  // namespace

std::unique_ptr<ExportWriter> makeNcduWriter(platform::ByteSink &out, const ExportOptions &options) {
  return std::make_unique<NcduWriter>(out, options);
}

}  // namespace catalog
