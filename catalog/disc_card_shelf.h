// The cards of the shelf: a user's fields changed under the catalog's lock, the catalogs whose
// card knows a volume, and a catalog's location as its rows show it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/disc_card.h"

namespace catalog {

class CatalogFiles;

// Changes user's fields (userCardField keys) of the card of the catalog `name`, under the lock
// of its family; the other lines stay. Returns the problems the card was read with (its damaged
// lines are kept as comments). Throws platform::IoError: "File not found" when there is no such
// catalog, or std::invalid_argument for a key that is no user's field (nothing written then).
std::vector<std::string> setUserCardFields(std::string_view name,
                                           const std::vector<std::pair<std::string, std::string>> &fields);

// Gives the card of `files` the user's fields of `from` (their values, empty ones too), under the
// family's lock the caller holds; its other lines stay. Throws platform::IoError.
void keepUserCardFields(const CatalogFiles &files, const DiscCard &from);

// The catalogs of the folder `dir` whose card matches the volume (cardMatchesVolume), in shelf
// order.
std::vector<std::string> catalogsOfVolume(const VolumeIdentity &volume, const std::string &dir = ".");

// The card's location of the catalog `name`, "" when it has none or no card can be read.
std::string cardLocationOf(std::string_view name);

}  // namespace catalog
