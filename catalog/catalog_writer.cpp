#include "catalog/catalog_writer.h"

#include <array>

#include "catalog/catalog_files.h"
#include "catalog/catalog_name.h"
#include "platform/file_ops.h"
#include "platform/text_file.h"

namespace catalog {

namespace {

// Bytes that a text may hold but a catalog line cannot: CR and LF would end the line and 0x1A
// the file's data, so every line after it would load out of step. A name's backslash would split
// it in two wherever catalog paths are cut back, its slash wherever they are shown or exported
// ("CATALOG:PATH/NAME", EFU, CSV), and its NUL every NUL-separated list and C string. No scan
// meets the last two; a name from an import may hold them.
constexpr std::string_view kLineBreakingBytes{"\r\n\x1a", 3};
constexpr std::string_view kNameBreakingBytes{"\r\n\x1a\\/\0", 6};

std::string replacedBy(std::string_view text, std::string_view unsafe) {
  std::string safe(text);
  for (std::size_t pos = safe.find_first_of(unsafe); pos != std::string::npos;
       pos = safe.find_first_of(unsafe, pos + 1))
    safe[pos] = '?';
  return safe;
}

}  // namespace

void CatalogWriter::begin(const TreeHeader &header) {
  m_out.writeLine(storedHeaderText(header.description));
  m_out.writeLine(storedHeaderText(header.owner));
}

void CatalogWriter::entry(const TreeEntry &entry) {
  m_out.writeLine(entry.name);
  m_out.writeLine(entry.sizeLine);
  m_out.writeLine(entry.date);
  m_out.writeLine(entry.attr);
}

void CatalogWriter::endListing() { m_out.writeLine(""); }

// Asked of every name a scan writes and every path a duplicates search reads: a table, not a
// search of the set for each byte.
constexpr std::array<bool, 256> kBreaksName = [] {
  std::array<bool, 256> breaks{};
  for (const char c : kNameBreakingBytes) breaks[static_cast<unsigned char>(c)] = true;
  return breaks;
}();

bool nameIsStoredAsIs(std::string_view name) {
  for (const char c : name)
    if (kBreaksName[static_cast<unsigned char>(c)]) return false;
  return true;
}

std::string storedEntryName(std::string_view name) { return replacedBy(name, kNameBreakingBytes); }

std::string storedHeaderText(std::string_view text) { return replacedBy(text, kLineBreakingBytes); }

std::string AttrToStr(std::uint32_t attr) {
  std::string text(5, '-');
  text[0] = (attr & platform::kAttrDirectory) != 0 ? 'd' : ' ';
  if ((attr & platform::kAttrReadOnly) != 0) text[1] = 'r';
  if ((attr & platform::kAttrArchive) != 0) text[2] = 'a';
  if ((attr & platform::kAttrHidden) != 0) text[3] = 'h';
  if ((attr & platform::kAttrSystem) != 0) text[4] = 's';
  return text;
}

bool writeCatalogFile(const std::string &name, std::string_view description, std::string_view owner,
                      const WriteListing &writeListing, const BeforeCommit &beforeCommit,
                      const MakeSideFiles &makeSides) {
  catalogFileFor(name);  // a name that cannot be written is refused before anything is made
  const CatalogFiles files(name);
  platform::FileLock lock = files.lock();
  return writeCatalogVersion(files, lock, description, owner, writeListing, beforeCommit, makeSides);
}

bool writeCatalogVersion(const CatalogFiles &files, platform::FileLock &lock, std::string_view description,
                         std::string_view owner, const WriteListing &writeListing, const BeforeCommit &beforeCommit,
                         const MakeSideFiles &makeSides) {
  platform::FileReplacement file(catalogFileFor(files.name()), platform::FileReplacement::kRefuseUnwritable);
  platform::TextWriter out(file);
  CatalogWriter catalog(out);
  catalog.begin({description, owner});
  if (!writeListing(catalog)) return false;  // the replacement removes its file
  out.close();
  if (beforeCommit && !beforeCommit(file.temporaryPath())) return false;
  const std::vector<NewSideFile> sides = makeSides ? makeSides() : std::vector<NewSideFile>{};
  files.replaceVersion(lock, file, sides);
  return true;
}

}  // namespace catalog
