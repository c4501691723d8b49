// find --sort: every hit found first, then in the order asked, as ls and sort users expect it:
// names and paths in the locale's order, the largest and the newest first.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/find_search.h"

namespace cli {

enum class SortKey { kPath, kName, kSize, kDate };

// "path", "name", "size", "date"; nothing for another name.
std::optional<SortKey> sortKeyNamed(std::string_view name);

// A hit held for sorting, with the index of its catalog.
struct HeldHit {
  std::size_t catalog;
  FindHit hit;
};

// Sorts `hits` by `key`, stably (equal ones stay in shelf and record order): path by the shown
// CATALOG:PATH/NAME and name by the shown name, both by the captions' collation; size largest
// first, date newest first, each with the entries that have none (directories, unreadable dates)
// last. `catalogNames` are the catalogs' names by index.
void sortHits(std::vector<HeldHit> &hits, SortKey key, const std::vector<std::string> &catalogNames);

}  // namespace cli
