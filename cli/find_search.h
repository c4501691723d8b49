// find's search over the shelf: the core's shelf search over whole catalog files, its hits
// handed on in shelf order and record order, catalog by catalog.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalog/shelf_search.h"
#include "cli/find_query.h"
#include "platform/io_error.h"

namespace cli {

// A hit: its name as stored (a directory's without brackets).
using FindHit = catalog::FileHit;

// Hits of one catalog, and the error that ended its reading (the hits before it stay).
struct CatalogHits {
  std::vector<FindHit> hits;
  std::optional<platform::IoError> error;
};

// Searches NAME.cd of each name in the working directory, every record of each file, on
// `workers` threads (0: one per core), at most `limit` hits in all. `deliver` is called on the
// calling thread with each catalog's index and hits, in the given order: the catalogs before it
// read whole, its own hits as they are found, one batch or more, its error with the last; once
// it returns false, the search ends. The hits held at once stay bounded (see
// catalog::ShelfSearch). `how` says how hits are named and whether the members of each catalog's
// archives follow its own records; every record is read whatever its range says. Returns the
// number of hits in the result (with HitNames::kNone the only word of them).
std::size_t searchShelf(const std::vector<std::string> &names, const FindQuery &query, std::size_t limit, unsigned workers,
                 catalog::FileSearch how, const std::function<bool(std::size_t catalog, CatalogHits &hits)> &deliver);

}  // namespace cli
