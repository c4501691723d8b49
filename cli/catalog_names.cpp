/*
 * Finds the catalog a typed name means, trying the exact bytes over the whole shelf before any
 * name as shown.
 */
#include "cli/catalog_names.h"

#include <algorithm>

#include "catalog/name_encoding.h"
#include "catalog/shelf_order.h"

namespace cli {

std::string catalogNamed(const std::string &typed, const std::vector<std::string> &shelf) {
  // A pass of its own, so an exact name wins over an earlier one that only looks alike.
  if (std::find(shelf.begin(), shelf.end(), typed) != shelf.end()) return typed;
  const auto shown = std::find_if(shelf.begin(), shelf.end(),
                                  [&](const std::string &name) { return catalog::displayUtf8(name) == typed; });
  return shown != shelf.end() ? *shown : typed;
}

std::string shelfCatalogNamed(const std::string &typed) { return catalogNamed(typed, catalog::shelfCatalogNames()); }

}  // namespace cli
