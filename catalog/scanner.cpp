#include "catalog/scanner.h"

#include <charconv>
#include <string_view>

#include <unistd.h>

#include <cerrno>

#include "catalog/catalog_name.h"
#include "catalog/shelf.h"
#include "platform/drives.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"
#include "platform/locale_formats.h"
#include "platform/text_file.h"

namespace catalog {

namespace {

// Bytes that a name may hold on Linux but a catalog cannot: CR and LF would end the name's
// line and 0x1A the file's data, so every entry after it would load out of step; a backslash
// would split the name in two wherever catalog paths are cut back.
constexpr std::string_view kUnsafeNameBytes{"\r\n\x1a\\", 4};

// The catalog's lines of a walked tree: four lines an entry, an empty line closing a listing.
class CatalogLines : public platform::TreeReceiver {
 public:
  CatalogLines(platform::TextWriter &out, platform::DateFormatter &dates) : m_out(out), m_dates(dates) {}

  void beginListing(std::string_view) override {}

  void entry(const platform::DirEntry &entry) override {
    if (entry.name.find_first_of(kUnsafeNameBytes) == std::string::npos)
      m_out.writeLine(entry.name);
    else
      m_out.writeLine(storedEntryName(entry.name));
    char size[16];
    const auto end = std::to_chars(size, size + sizeof size, static_cast<std::int32_t>(entry.size)).ptr;
    m_out.writeLine(std::string_view(size, static_cast<std::size_t>(end - size)));
    m_out.writeLine(m_dates.format(entry.mtime));
    m_out.writeLine(AttrToStr(entry.attr));
  }

  void endListing() override { m_out.writeLine(""); }

 private:
  platform::TextWriter &m_out;
  platform::DateFormatter &m_dates;
};

// The file of a catalog. A NUL would end the name where the system reads it, so that another
// file than the named one were replaced; a name too long for the file system would fail only
// when the finished catalog is put in place, after the whole scan. A catalog that its owner
// made read-only is not replaced: a rename would pass over that protection.
std::string catalogFileOf(const std::string &name) {
  std::string fileName = catalogFileName(name);
  const std::size_t slash = fileName.rfind('/');
  const std::size_t baseLength = slash == std::string::npos ? fileName.size() : fileName.size() - slash - 1;
  if (name.find('\0') != std::string::npos || baseLength > kMaxCatalogFileName)
    throw platform::IoError(platform::kPathNotFound);
  if (::access(fileName.c_str(), F_OK) == 0 && ::access(fileName.c_str(), W_OK) != 0 && errno == EACCES)
    throw platform::IoError(platform::kAccessDenied);
  return fileName;
}

// The description and the owner are one line each: a CR or LF would end the line early and put
// every line after it out of step, a 0x1A would end the whole catalog's data.
std::string headerLine(std::string text) {
  for (char &c : text)
    if (c == '\r' || c == '\n' || c == '\x1a') c = '?';
  return text;
}

}  // namespace

bool CreateCatalog(char driveLetter, const std::string &name, const std::string &description, const std::string &owner,
                   platform::WalkObserver *observer) {
  const std::string fileName = catalogFileOf(name);
  const std::string root = platform::drives().rootOf(driveLetter);
  // The new catalog is written beside the old one and replaces it only when complete: a scan
  // that fails or is cancelled leaves the old catalog as it was, and no half-written file
  // that the shelf would list like a good one.
  platform::FileReplacement file(fileName);
  platform::TextWriter out(file);
  out.writeLine(headerLine(description));
  out.writeLine(headerLine(owner));
  // The formats are taken once, so every entry of the catalog has the same form.
  platform::DateFormatter dates(platform::LocaleFormats::fromLocale());
  if (!ScanDirectory(root, out, dates, observer)) return false;  // the replacement removes its file
  out.close();
  file.commit();
  return true;
}

bool ScanDirectory(const std::string &root, platform::TextWriter &out, platform::DateFormatter &dates,
                   platform::WalkObserver *observer) {
  CatalogLines lines(out, dates);
  // A letter without a root has nothing to walk: an empty listing, as an unreadable drive.
  if (root.empty()) {
    lines.endListing();
    return true;
  }
  return platform::walkTree(root, lines, observer) == platform::WalkEnd::kComplete;
}

std::string AttrToStr(std::uint32_t attr) {
  std::string text(5, '-');
  text[0] = (attr & platform::kAttrDirectory) != 0 ? 'd' : ' ';
  if ((attr & platform::kAttrReadOnly) != 0) text[1] = 'r';
  if ((attr & platform::kAttrArchive) != 0) text[2] = 'a';
  if ((attr & platform::kAttrHidden) != 0) text[3] = 'h';
  if ((attr & platform::kAttrSystem) != 0) text[4] = 's';
  return text;
}

std::string storedEntryName(const std::string &name) {
  std::string text = name;
  for (std::size_t pos = text.find_first_of(kUnsafeNameBytes); pos != std::string::npos;
       pos = text.find_first_of(kUnsafeNameBytes, pos + 1))
    text[pos] = '?';
  return text;
}

}  // namespace catalog
