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

// QDirStat reads a line into 1024 bytes, its line feed and the string's end included: a longer
// line is cut there and misread, and so is the rest of its directory.
constexpr std::size_t kMaxLine = 1022;

// The catalog is the tree below one directory, "/" and the catalog's name. An entry names its
// directory by the "D" line before it, with a name relative to it; an entry that follows a
// subdirectory's listing (whose "D" lines came in between) names it by its absolute path
// instead, since the format has no way back up. An entry whose line would be too long for
// QDirStat is left out, a directory with its whole listing.
class QdirstatWriter : public ExportWriter {
 public:
  explicit QdirstatWriter(platform::ByteSink &out) : m_out(out) {}

  void beginExport(std::string_view catalogName) override {
    m_out.write("[qdirstat 1.0 cache file]\n# Written by diskarta from a catalog: sizes are modulo 4 GiB\n\n");
    m_path = "/" + qdirstatEncoded(catalogName);
    m_relative.push_back(true);
    writeLine("D", m_path, 0, std::nullopt);
  }

  void writeEntry(const ExportEntry &e) override {
    if (m_leftOut > 0) {
      if (e.directory) ++m_leftOut;
      ++m_leftOutEntries;
      return;
    }
    const std::string name = qdirstatEncoded(e.nameUtf8);
    const std::size_t length = m_path.size();
    m_path.append("/").append(name);
    const bool written = writeLine(e.directory ? "D" : "F", m_relative.back() ? name : m_path,
                                   e.directory ? 0 : e.size, e.mtime);
    if (!written) {
      m_path.resize(length);
      ++m_leftOutEntries;
      if (e.directory) ++m_leftOut;
      return;
    }
    if (!e.directory) {
      m_path.resize(length);
      return;
    }
    m_lengths.push_back(length);
    m_relative.back() = false;
    m_relative.push_back(true);
  }

  void endDirectory() override {
    if (m_leftOut > 0) {
      --m_leftOut;
      return;
    }
    m_path.resize(m_lengths.back());
    m_lengths.pop_back();
    m_relative.pop_back();
  }

  // A comment says what is missing, for whoever looks.
  void finishExport() override {
    if (m_leftOutEntries == 0) return;
    m_out.write("# " + std::to_string(m_leftOutEntries) +
                " entries left out: their folder's path is too long for a line QDirStat reads\n");
  }

 private:
  // False, and nothing written, when the line would be too long.
  bool writeLine(const char *type, const std::string &name, std::uint32_t size, std::optional<std::time_t> mtime) {
    m_line.assign(type);
    m_line += type[0] == 'D' ? ' ' : '\t';
    m_line += name;
    m_line += '\t';
    m_line += std::to_string(size);
    m_line += '\t';
    appendHex(m_line, mtime.value_or(0));
    if (m_line.size() > kMaxLine) return false;
    m_line += '\n';
    m_out.write(m_line);
    return true;
  }

  platform::ByteSink &m_out;
  std::string m_path;                 // the absolute path of the innermost open listing, encoded
  std::vector<std::size_t> m_lengths;  // m_path's length before each open listing below the root
  std::vector<bool> m_relative;      // whether an entry of that listing may name it by the last "D"
  int m_leftOut = 0;                 // open listings of a directory left out
  std::uint64_t m_leftOutEntries = 0;
  std::string m_line;
};

}  // namespace

std::string qdirstatEncoded(std::string_view name) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F || c == '%' || c == '/' || c == '?' || c == '#') {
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
