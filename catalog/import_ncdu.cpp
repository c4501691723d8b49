#include "catalog/import_ncdu.h"

#include <charconv>
#include <cstdlib>

#include "catalog/catalog_writer.h"
#include "catalog/name_encoding.h"
#include "catalog/shelf.h"
#include "catalog/entry_feed.h"
#include "platform/dir_enum.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"

namespace catalog {

namespace {

using Token = JsonReader::Token;

// One info object, as far as the catalog needs it.
struct Info {
  std::string name;
  bool hasName = false;
  std::uint32_t asize = 0;
  std::optional<std::int64_t> mtime;
  std::optional<unsigned> mode;
  bool otherFileSystem = false;  // a directory ncdu did not enter: "excluded":"otherfs"/"kernfs"
};

// A JSON number as an integer: its low 64 bits where it is one, else its value cut to one.
std::uint64_t integerBits(const std::string &text, bool &negative) {
  negative = !text.empty() && text[0] == '-';
  // Only numbers with a fraction or an exponent go through a double: 1.5e3 gives 1500. Plain
  // integers stay out of it, since a double is exact only up to 2^53.
  if (text.find_first_of(".eE") != std::string::npos) {
    const double value = std::strtod(text.c_str(), nullptr);
    const double magnitude = negative ? -value : value;
    // Converting a double of 2^64 (about 1.845e19) or more would be undefined, so values from
    // 1.8e19 up become all ones.
    return magnitude >= 1.8e19 ? ~std::uint64_t(0) : static_cast<std::uint64_t>(magnitude);
  }
  std::uint64_t value = 0;  // wraps modulo 2^64, which keeps the low 32 bits right
  for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) value = value * 10 + std::uint64_t(text[i] - '0');
  return value;
}

class NcduReader {
 public:
  explicit NcduReader(const std::string &path) : m_in(path), m_json(m_in) {}

  // The header, the metadata and the root's info object.
  std::string readHead() {
    expect(Token::kBeginArray, "export ncdu začíná „[“");
    const std::uint64_t major = readVersion("hlavní verze");
    if (major != 1) failAtToken("hlavní verze formátu je " + std::to_string(major) + ", umím jen 1");
    readVersion("vedlejší verze");
    const Token metadata = m_json.next();
    if (metadata != Token::kBeginObject) m_json.fail("čekal jsem metadata {…}");
    m_json.skipValue(metadata);
    expect(Token::kBeginArray, "čekal jsem kořenový adresář […]");
    expect(Token::kBeginObject, "adresář začíná svým objektem {…}");
    return readInfo().name;
  }

  // The root's entries, listing by listing, until the root's array and the document end.
  std::uint64_t writeListing(TreeSink &sink) {
    EntryFeed out(sink);
    std::uint64_t entries = 0;
    for (std::size_t openDirectories = 1; openDirectories > 0;) {
      const Token token = m_json.next();
      if (token == Token::kEndArray) {
        out.endListing();
        --openDirectories;
        continue;
      }
      const bool directory = token == Token::kBeginArray;
      if (directory)
        expect(Token::kBeginObject, "adresář začíná svým objektem {…}");
      else if (token != Token::kBeginObject)
        m_json.fail("čekal jsem položku: objekt {…} nebo adresář […]");
      const std::uint64_t at = m_json.tokenOffset();
      const Info info = readInfo();
      // "." and ".." name the folder itself and its parent in every path: no entry can bear them.
      if (info.name == "." || info.name == "..") throw JsonError(at, "položka se jménem „" + info.name + "“");
      // An object that is a directory (one ncdu did not enter) has an empty listing.
      const bool unentered =
          !directory && (info.otherFileSystem || (info.mode && platform::modeIsDirectory(*info.mode)));
      out.entry(dirEntryOf(info, directory || unentered));
      ++entries;
      if (directory) ++openDirectories;
      if (unentered) out.endListing();
    }
    expect(Token::kEndArray, "čekal jsem „]“ na konci exportu");
    expect(Token::kEnd, "za koncem exportu ještě data");
    return entries;
  }

 private:
  void expect(Token wanted, const char *what) {
    if (m_json.next() != wanted) failAtToken(what);
  }

  // Reports where the unwanted token began; m_json.fail would give the reader's position, which is
  // already behind it.
  [[noreturn]] void failAtToken(const std::string &what) { throw JsonError(m_json.tokenOffset(), what); }

  std::uint64_t readVersion(const char *what) {
    if (m_json.next() != Token::kNumber || m_json.text().find_first_of("-.eE") != std::string::npos)
      failAtToken(std::string(what) + " má být celé číslo");
    bool negative = false;
    const std::uint64_t version = integerBits(m_json.text(), negative);
    if (version > 10000) failAtToken(std::string(what) + " je mimo 0 až 10000");
    return version;
  }

  std::uint64_t readNumber(const std::string &key) {
    if (m_json.next() != Token::kNumber) failAtToken("„" + key + "“ má být číslo");
    bool negative = false;
    const std::uint64_t bits = integerBits(m_json.text(), negative);
    // Two's complement: -5 becomes 2^64 - 5, which the cast to a signed type in readInfo turns
    // back into -5.
    return negative ? ~bits + 1 : bits;
  }

  Info readInfo() {
    Info info;
    // The offset of the object's "{", kept so that a missing name is reported there and not at the
    // closing brace.
    const std::uint64_t start = m_json.tokenOffset();
    for (Token token = m_json.next(); token != Token::kEndObject; token = m_json.next()) {
      // A copy, because reading the value overwrites text() and the messages still need the key.
      const std::string key = m_json.text();
      if (key == "name") {
        if (m_json.next() != Token::kString) failAtToken("„name“ má být řetězec");
        info.name = m_json.text();
        info.hasName = true;
      } else if (key == "asize") {
        // Keeps the low 32 bits: 4294967301 is stored as 5.
        info.asize = static_cast<std::uint32_t>(readNumber(key));
      } else if (key == "mtime") {
        info.mtime = static_cast<std::int64_t>(readNumber(key));
      } else if (key == "mode") {
        info.mode = static_cast<unsigned>(readNumber(key));
      } else if (key == "excluded") {
        const Token value = m_json.next();
        // The token is tested first, since text() belongs to this value only if it is a string.
        // Other reasons for exclusion leave the flag false.
        info.otherFileSystem = value == Token::kString && (m_json.text() == "otherfs" || m_json.text() == "kernfs");
        m_json.skipValue(value);
      } else {
        m_json.skipValue(m_json.next());  // dsize, dev, ino, nlink, uid, ...: nothing a catalog holds
      }
    }
    if (!info.hasName || info.name.empty()) throw JsonError(start, "položka bez jména („name“)");
    return info;
  }

  static platform::DirEntry dirEntryOf(const Info &info, bool directory) {
    platform::DirEntry entry;
    entry.name = info.name;
    entry.size = directory ? 0 : info.asize;  // the scanner's size of a directory
    entry.attr = platform::recordedAttributes(info.name, directory, info.mode);
    entry.mtime = static_cast<std::time_t>(info.mtime.value_or(0));
    return entry;
  }

  // Has to stand before m_json, which is constructed with a reference to it.
  platform::ByteSource m_in;
  JsonReader m_json;
};

}  // namespace

std::string ncduDescription(const std::string &rootName) { return "ncdu: " + rootName; }

std::string ncduRootName(const std::string &path) {
  NcduReader reader(path);
  return reader.readHead();
}

NcduImport importNcdu(const std::string &path, const std::string &catalogName,
                      const std::optional<std::string> &description, const std::string &owner,
                      bool replaceExisting) {
  // Asked under the catalog's lock, just before the new one would take its place.
  const auto mayReplace = [&](const std::string &) {
    if (!replaceExisting && platform::nameIsTaken(catalogFileName(catalogName)))
      throw platform::IoError::withMessage(kCatalogExists, "katalog „" + displayUtf8(catalogName) + "“ už existuje");
    return true;
  };
  NcduReader reader(path);
  NcduImport result;
  result.rootName = reader.readHead();
  writeCatalogFile(
      catalogName, description.value_or(ncduDescription(result.rootName)), owner,
      [&](TreeSink &out) {
        result.entries = reader.writeListing(out);
        return true;
      },
      mayReplace);
  return result;
}

}  // namespace catalog
