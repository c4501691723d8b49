/*
 * Turns each directory entry into the catalog's texts and hands it to the sink, keeping the path
 * of the open listings so that a directory's own entries arrive with the right parent.
 */
#include "catalog/entry_feed.h"

#include <charconv>
#include <cstdint>

#include "catalog/catalog_writer.h"
#include "catalog/records.h"

namespace catalog {

EntryFeed::EntryFeed(TreeSink &sink, platform::LocaleFormats formats) : m_sink(sink), m_dates(std::move(formats)) {}

void EntryFeed::entry(const platform::DirEntry &entry) {
  TreeEntry e;
  if (nameIsStoredAsIs(entry.name)) {
    e.name = entry.name;  // the common case, without a copy
  } else {
    m_name = storedEntryName(entry.name);
    e.name = m_name;
  }
  char size[16];
  // A size of 3,000,000,000 becomes "-1294967296"; the longest result has 11 characters, so 16
  // bytes are enough.
  const auto end = std::to_chars(size, size + sizeof size, static_cast<std::int32_t>(entry.size)).ptr;
  e.sizeLine = std::string_view(size, static_cast<std::size_t>(end - size));
  const std::string date = m_dates.format(entry.mtime);
  e.date = date;
  const std::string attr = AttrToStr(entry.attr);
  e.attr = attr;
  e.directory = (entry.attr & platform::kAttrDirectory) != 0;
  e.parentPath = m_path;
  m_sink.entry(e);
  // Only after the sink has returned: e.parentPath views m_path, and a directory is not part of
  // its own parent path.
  if (e.directory) m_path.append(e.name).push_back('\\');
}

void EntryFeed::endListing() {
  m_sink.endListing();
  CutLastDir(m_path);
}

}  // namespace catalog
