/*
 * Sums up one catalog while its tree streams past, so no entry table is held in memory.
 * describeCatalog first tries to load the checksums beside the catalog, then replays the file into
 * a FactsCollector, which updates its counts, sums, size ranking and date range entry by entry.
 * The result is taken only after the replay, which also tells whether the tree was whole. Listings
 * must open and close in tree order, because full sizes are looked up by bare name within the
 * current folder.
 */
#include "catalog/catalog_facts.h"

#include <algorithm>
#include <charconv>

#include "catalog/checksum_file.h"
#include "catalog/content_index.h"
#include "catalog/images.h"
#include "catalog/catalog_replay.h"
#include "catalog/shelf.h"

namespace catalog {

namespace {

// The group index of a file's picture: its place in pictureGroups(), or kOtherGroup.
std::size_t groupOf(std::string_view attr, std::string_view name) {
  const int image = EntryImageIndex(attr, name);
  const auto &groups = pictureGroups();
  // The place found here indexes CatalogFacts::groups, so a picture group at place 7 would share
  // its slot with the files of no group.
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (groups[i].image == image) return i;
  return kOtherGroup;
}

// The largest files so far, kept sorted largest first; a file enters only when it is larger
// than the smallest kept, so equal sizes keep the order of the file.
void keepIfLarge(std::vector<LargeFile> &largest, std::string_view path, std::string_view name, std::uint64_t size,
                 std::string_view date) {
  if (largest.size() == kLargestKept && size <= largest.back().size) return;
  // Finds the first kept file smaller than the new one: size 5 entering 9, 5, 3 lands between 5
  // and 3, behind its equal.
  const auto at = std::upper_bound(largest.begin(), largest.end(), size,
                                   [](std::uint64_t s, const LargeFile &file) { return s > file.size; });
  largest.insert(at, {std::string(path), std::string(name), size, std::string(date)});
  if (largest.size() > kLargestKept) largest.pop_back();
}

void noteDate(CatalogFacts &facts, const platform::DateParser &dates, std::string_view date) {
  const std::optional<std::time_t> time = dates.parse(date);
  if (!time) {
    ++facts.undatedEntries;
    return;
  }
  // The first readable date sets both ends; strict comparisons then keep the earliest-listed entry
  // among equal times.
  if (!facts.oldest || *time < facts.oldest->time) facts.oldest = DatedEntry{*time, std::string(date)};
  if (!facts.newest || *time > facts.newest->time) facts.newest = DatedEntry{*time, std::string(date)};
}

}  // namespace

std::optional<std::uint32_t> sizeOfLine(std::string_view sizeLine) {
  std::int64_t value = 0;
  const char *end = sizeLine.data() + sizeLine.size();
  const auto [stop, error] = std::from_chars(sizeLine.data(), end, value);
  // The whole line must be the number: "12 " stops before its end and gives nothing.
  if (error != std::errc() || stop != end || sizeLine.empty()) return std::nullopt;
  if (value < INT32_MIN || value > UINT32_MAX) return std::nullopt;
  // The conversion wraps modulo 2^32, so "-1" and "4294967295" both give 4294967295.
  return static_cast<std::uint32_t>(value);
}

CatalogFacts describeCatalog(const std::string &fileName) {
  // The temporary parser lives until this call returns, which matters because the collector keeps
  // only a reference to it.
  return describeCatalog(fileName, platform::DateParser(platform::LocaleFormats::fromLocale()));
}

FactsCollector::FactsCollector(const platform::DateParser &dates) : m_dates(dates) {}

void FactsCollector::begin(const TreeHeader &header) {
  m_facts.description = header.description;
  m_facts.owner = header.owner;
}

void FactsCollector::entry(const TreeEntry &entry) {
  noteDate(m_facts, m_dates, entry.date);
  if (entry.directory) {
    ++m_facts.directories;
    if (m_sizes != nullptr) m_sizes->enter(entry.name);
    return;
  }
  ++m_facts.files;
  const ContentSum *full = m_sizes != nullptr ? m_sizes->find(entry.name) : nullptr;
  const std::optional<std::uint32_t> size = sizeOfLine(entry.sizeLine);
  if (full == nullptr) ++m_facts.filesWithoutFullSize;
  // An unreadable size line does not count here when the checksums supply the size.
  if (full == nullptr && !size) ++m_facts.unreadableSizes;
  const std::uint64_t bytes = full != nullptr ? full->size : size.value_or(0);
  m_facts.totalBytes += bytes;
  GroupFacts &group = m_facts.groups[groupOf(entry.attr, entry.name)];
  ++group.files;
  group.bytes += bytes;
  keepIfLarge(m_facts.largest, entry.parentPath, entry.name, bytes, entry.date);
}

void FactsCollector::endListing() {
  if (m_sizes != nullptr) m_sizes->leave();
}

CatalogFacts describeCatalog(const std::string &fileName, const platform::DateParser &dates) {
  FactsCollector facts(dates);
  // Full sizes where the checksums beside the catalog hold them; without readable ones, the
  // size lines alone.
  ContentIndex sizes;
  try {
    sizes.readFile(fileName + std::string(kChecksumEnding));
    // Reached only when readFile did not throw, so a partly read index is never used.
    facts.useFullSizes(&sizes);
  } catch (const platform::IoError &) {
  } catch (const ChecksumFileError &) {
  }
  ReplayOptions options;
  options.headerKept = kHeaderLineKept;
  const bool whole = replayCatalog(fileName, facts, options) == ReplayEnd::kWhole;
  CatalogFacts result = facts.take();
  result.complete = whole;
  return result;
}

}  // namespace catalog
