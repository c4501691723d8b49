#include "catalog/scanner.h"

#include <charconv>
#include <string_view>

#include "platform/drives.h"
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
      m_out.writeLine(catalogName(entry.name));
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

}  // namespace

bool CreateCatalog(char driveLetter, const std::string &name, const std::string &description,
                   const std::string &owner, platform::WalkObserver *observer) {
  const std::string root = platform::drives().rootOf(driveLetter);
  platform::TextWriter out(name + ".cd");
  out.writeLine(description);
  out.writeLine(owner);
  // The formats are taken once, so every entry of the catalog has the same form.
  platform::DateFormatter dates(platform::LocaleFormats::fromLocale());
  const bool complete = ScanDirectory(root, out, dates, observer);
  out.close();
  return complete;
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

std::string catalogName(const std::string &name) {
  std::string text = name;
  for (std::size_t pos = text.find_first_of(kUnsafeNameBytes); pos != std::string::npos;
       pos = text.find_first_of(kUnsafeNameBytes, pos + 1))
    text[pos] = '?';
  return text;
}

}  // namespace catalog
