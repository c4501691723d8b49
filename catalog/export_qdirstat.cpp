#include "catalog/export_qdirstat.h"

#include <cstdio>
#include <vector>

namespace catalog {

namespace {

void appendHex(std::string &out, std::time_t t) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(t < 0 ? 0 : t));
  out += text;
}

// The catalog is the tree below one directory, "/" and the catalog's name. A file names its
// directory by the "D" line before it; a file that follows a subdirectory's listing (whose "D"
// lines came in between) names it by its absolute path instead, since the format has no way
// back up.
class QdirstatWriter : public ExportWriter {
 public:
  explicit QdirstatWriter(platform::ByteSink &out) : m_out(out) {}

  void begin(std::string_view catalogName) override {
    m_out.write("[qdirstat 1.0 cache file]\n# Written by diskarta from a catalog: sizes are modulo 4 GiB\n\n");
    m_path = "/" + qdirstatEncoded(catalogName);
    m_relative.push_back(true);
    writeLine("D", m_path, 0, std::nullopt);
  }

  void entry(const ExportEntry &e) override {
    const std::string name = qdirstatEncoded(e.nameUtf8);
    if (e.directory) {
      m_lengths.push_back(m_path.size());
      m_path.append("/").append(name);
      writeLine("D", m_path, 0, e.mtime);
      m_relative.back() = false;
      m_relative.push_back(true);
      return;
    }
    if (m_relative.back()) return writeLine("F", name, e.size, e.mtime);
    const std::size_t length = m_path.size();
    m_path.append("/").append(name);
    writeLine("F", m_path, e.size, e.mtime);
    m_path.resize(length);
  }

  void endListing() override {
    m_path.resize(m_lengths.back());
    m_lengths.pop_back();
    m_relative.pop_back();
  }

  void finish() override {}

 private:
  void writeLine(const char *type, const std::string &name, std::uint32_t size, std::optional<std::time_t> mtime) {
    m_line.assign(type);
    m_line += type[0] == 'D' ? ' ' : '\t';
    m_line += name;
    m_line += '\t';
    m_line += std::to_string(size);
    m_line += '\t';
    appendHex(m_line, mtime.value_or(0));
    m_line += '\n';
    m_out.write(m_line);
  }

  platform::ByteSink &m_out;
  std::string m_path;                 // the absolute path of the innermost open listing, encoded
  std::vector<std::size_t> m_lengths;  // m_path's length before each open listing below the root
  std::vector<bool> m_relative;      // whether a file of that listing may name it by the last "D"
  std::string m_line;
};

}  // namespace

std::string qdirstatEncoded(std::string_view name) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F || c == '%' || c == '/') {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

std::unique_ptr<ExportWriter> makeQdirstatWriter(platform::ByteSink &out) {
  return std::make_unique<QdirstatWriter>(out);
}

}  // namespace catalog
