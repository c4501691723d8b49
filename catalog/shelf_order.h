// The shelf's rows in the order the main window shows them.
#pragma once

#include <string>
#include <vector>

namespace catalog {

class CaptionCollator;

// Sorts catalog names as the shelf sorts its rows: by their captions as shown (decoded with
// displayUtf8), with the caption collator; equal captions keep their order.
void sortInShelfOrder(std::vector<std::string> &names, const CaptionCollator &collator);
void sortInShelfOrder(std::vector<std::string> &names);  // with the user's collator

// The names of the catalogs in the directory `dir` (see forEachCatalogFile), in shelf order.
std::vector<std::string> shelfCatalogNames(const std::string &dir = ".");

}  // namespace catalog
