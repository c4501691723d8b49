/*
 * Streams a catalog's records once and folds them into one CatalogFacts, without building a record
 * table. A directory record opens a listing and an end record closes it, so the current path and
 * the count of open listings must move together. Each record's date is noted first; files then go
 * on to the size, group and largest-file tallies.
 */
#include "catalog/catalog_facts.h"

#include <algorithm>
#include <charconv>

#include "catalog/images.h"
#include "catalog/record_reader.h"
#include "catalog/records.h"
#include "catalog/shelf.h"

namespace catalog {

namespace {

// The group index of a file's picture: its place in pictureGroups(), or kOtherGroup.
std::size_t groupOf(std::string_view attr, std::string_view name) {
  const int image = EntryImageIndex(attr, name);
  const auto &groups = pictureGroups();
  // The result indexes CatalogFacts::groups directly; its eight slots leave room for seven picture
  // groups before kOtherGroup.
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (groups[i].image == image) return i;
  return kOtherGroup;
}

// The largest files so far, kept sorted largest first; a file enters only when it is larger
// than the smallest kept, so equal sizes keep the order of the file.
void keepIfLarge(std::vector<LargeFile> &largest, const std::string &path, std::string_view name, std::uint32_t size,
                 std::string_view date) {
  if (largest.size() == kLargestKept && size <= largest.back().size) return;
  // Finds the first smaller file: with 9, 5, 2 kept, another 5 goes in before the 2, behind its
  // equal.
  const auto at = std::upper_bound(largest.begin(), largest.end(), size,
                                   [](std::uint32_t s, const LargeFile &file) { return s > file.size; });
  largest.insert(at, {path, std::string(name), size, std::string(date)});
  if (largest.size() > kLargestKept) largest.pop_back();
}

void noteDate(CatalogFacts &facts, const platform::DateParser &dates, std::string_view date) {
  const std::optional<std::time_t> time = dates.parse(date);
  if (!time) {
    ++facts.undatedEntries;
    return;
  }
  // Strict comparisons let the first entry in file order keep its place when times tie.
  if (!facts.oldest || *time < facts.oldest->time) facts.oldest = DatedEntry{*time, std::string(date)};
  if (!facts.newest || *time > facts.newest->time) facts.newest = DatedEntry{*time, std::string(date)};
}

}  // namespace

// Parsing in 64 bits admits both the signed and the unsigned form; the final cast wraps modulo
// 2^32, so -1073741824 becomes 3221225472.
std::optional<std::uint32_t> sizeOfLine(std::string_view sizeLine) {
  std::int64_t value = 0;
  const char *end = sizeLine.data() + sizeLine.size();
  const auto [stop, error] = std::from_chars(sizeLine.data(), end, value);
  // A number followed by other characters is refused whole, not read up to the first bad one.
  if (error != std::errc() || stop != end || sizeLine.empty()) return std::nullopt;
  if (value < INT32_MIN || value > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

CatalogFacts describeCatalog(const std::string &fileName) {
  return describeCatalog(fileName, platform::DateParser(platform::LocaleFormats::fromLocale()));
}

CatalogFacts describeCatalog(const std::string &fileName, const platform::DateParser &dates) {
  CatalogFacts facts;
  RecordReader reader;
  reader.open(fileName, kHeaderLineKept);
  facts.description = reader.description();
  facts.owner = reader.owner();
  std::string path;  // the listing the next record belongs to
  std::int64_t openListings = 0;
  bool rootEnded = false;
  CatalogRecord record;
  while (reader.next(record)) {
    if (record.end) {
      // Tested before the decrement: with no directory open, this end record closes the root
      // itself.
      if (openListings == 0) rootEnded = true;
      --openListings;
      CutLastDir(path);
      continue;
    }
    noteDate(facts, dates, record.date.view());
    if (record.directory) {
      ++facts.directories;
      ++openListings;
      // The trailing backslash is what CutLastDir relies on: "A\B\" goes back to "A\".
      path.append(record.name).push_back('\\');
      continue;
    }
    ++facts.files;
    const std::optional<std::uint32_t> size = sizeOfLine(record.size.view());
    // An unreadable size still counts as a file of its group, with 0 bytes.
    if (!size) ++facts.unreadableSizes;
    const std::uint32_t bytes = size.value_or(0);
    facts.totalBytes += bytes;
    GroupFacts &group = facts.groups[groupOf(record.attr.view(), record.name)];
    ++group.files;
    group.bytes += bytes;
    keepIfLarge(facts.largest, path, record.name, bytes, record.date.view());
  }
  facts.complete = rootEnded;
  return facts;
}

}  // namespace catalog
