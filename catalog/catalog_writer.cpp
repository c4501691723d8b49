#include "catalog/catalog_writer.h"

#include <charconv>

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

CatalogWriter::CatalogWriter(platform::TextWriter &out, platform::LocaleFormats formats)
    : m_out(out), m_dates(std::move(formats)) {}

void CatalogWriter::header(std::string_view description, std::string_view owner) {
  m_out.writeLine(storedHeaderText(description));
  m_out.writeLine(storedHeaderText(owner));
}

void CatalogWriter::entry(const platform::DirEntry &entry) {
  if (entry.name.find_first_of(kNameBreakingBytes) == std::string::npos)
    m_out.writeLine(entry.name);  // the common case, without a copy
  else
    m_out.writeLine(storedEntryName(entry.name));
  char size[16];
  const auto end = std::to_chars(size, size + sizeof size, static_cast<std::int32_t>(entry.size)).ptr;
  m_out.writeLine(std::string_view(size, static_cast<std::size_t>(end - size)));
  m_out.writeLine(m_dates.format(entry.mtime));
  m_out.writeLine(AttrToStr(entry.attr));
}

void CatalogWriter::endListing() { m_out.writeLine(""); }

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
                      const std::function<bool(CatalogWriter &)> &writeListing, const BeforeCommit &beforeCommit) {
  platform::FileReplacement file(catalogFileFor(name), platform::FileReplacement::kRefuseUnwritable);
  platform::TextWriter out(file);
  CatalogWriter catalog(out, platform::LocaleFormats::fromLocale());
  catalog.header(description, owner);
  if (!writeListing(catalog)) return false;  // the replacement removes its file
  out.close();
  if (beforeCommit && !beforeCommit(file.temporaryPath())) return false;
  file.commit();
  return true;
}

}  // namespace catalog
