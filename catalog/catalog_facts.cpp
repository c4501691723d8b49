#include "catalog/catalog_facts.h"

#include <algorithm>
#include <optional>

#include "catalog/images.h"
#include "catalog/record_reader.h"
#include "catalog/size_line.h"

namespace catalog {

namespace {

std::string joinedPath(const std::vector<std::string> &folders, std::string_view name) {
  std::string path;
  for (const std::string &folder : folders) path.append(folder).push_back('/');
  return path.append(name);
}

// The group's place in CatalogFacts::groups: the picture groups, then the other files last.
std::size_t groupSlot(int image) {
  const auto &groups = pictureGroups();
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (groups[i].image == image) return i;
  return groups.size();
}

}  // namespace

CatalogFacts readCatalogFacts(const std::string &fileName, const platform::DateParser &dates,
                              std::size_t largestCount) {
  CatalogFacts facts;
  for (const PictureGroup &group : pictureGroups()) facts.groups.push_back({group.image, 0, 0});
  facts.groups.push_back({kImageFile, 0, 0});

  RecordReader reader;
  reader.open(fileName, 4096);
  facts.description = reader.description();
  facts.owner = reader.owner();
  std::vector<std::string> folders;
  std::optional<std::time_t> oldest, newest;
  // The largest files so far as a min-heap, so that a smaller one is dropped at once.
  const auto larger = [](const CatalogFacts::File &a, const CatalogFacts::File &b) { return a.size > b.size; };
  CatalogRecord record;
  while (reader.next(record)) {
    if (record.end) {
      if (!folders.empty()) folders.pop_back();
      continue;
    }
    if (const std::optional<std::time_t> t = dates.parse(record.date.view())) {
      if (!oldest || *t < *oldest) {
        oldest = *t;
        facts.oldestDate = record.date.str();
      }
      if (!newest || *t > *newest) {
        newest = *t;
        facts.newestDate = record.date.str();
      }
    }
    if (record.directory) {
      ++facts.directories;
      folders.emplace_back(record.name);
      continue;
    }
    const std::uint32_t size = sizeFromLine(record.size.view()).value_or(0);
    ++facts.files;
    facts.bytes += size;
    CatalogFacts::Group &group = facts.groups[groupSlot(EntryImageIndex(record.attr.view(), record.name))];
    ++group.files;
    group.bytes += size;
    if (largestCount == 0) continue;
    if (facts.largest.size() == largestCount) {
      if (size <= facts.largest.front().size) continue;
      std::pop_heap(facts.largest.begin(), facts.largest.end(), larger);
      facts.largest.pop_back();
    }
    facts.largest.push_back({joinedPath(folders, record.name), size});
    std::push_heap(facts.largest.begin(), facts.largest.end(), larger);
  }
  std::sort_heap(facts.largest.begin(), facts.largest.end(), larger);
  return facts;
}

}  // namespace catalog
