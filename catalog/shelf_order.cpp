/*
 * Builds one sort key per name up front, so that the sort compares plain strings and the collator
 * isn't asked again for each comparison.
 */
#include "catalog/shelf_order.h"

#include <algorithm>
#include <numeric>

#include "catalog/caption_collator.h"
#include "catalog/name_encoding.h"
#include "catalog/shelf.h"

namespace catalog {

void sortInShelfOrder(std::vector<std::string> &names, const CaptionCollator &collator) {
  std::vector<std::string> keys(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) collator.appendSortKeyUtf8(displayUtf8(names[i]), keys[i]);
  // The sort moves indices rather than names, so keys[a] stays the key of names[a] throughout.
  // With keys "b", "a" the order becomes 1, 0, and the names are then moved out in that order.
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (const std::size_t i : order) sorted.push_back(std::move(names[i]));
  names.swap(sorted);
}

void sortInShelfOrder(std::vector<std::string> &names) { sortInShelfOrder(names, captionCollator()); }

std::vector<std::string> shelfCatalogNames(const std::string &dir) {
  std::vector<std::string> names;
  forEachCatalogFile(dir, [&](const std::string &fileName) { names.push_back(catalogNameOf(fileName)); });
  sortInShelfOrder(names);
  return names;
}

}  // namespace catalog
