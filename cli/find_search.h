// find's search over the shelf: whole catalogs read as streams by worker threads, their hits
// handed on in shelf order and record order.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalog/record_reader.h"
#include "catalog/records.h"
#include "cli/find_query.h"
#include "platform/io_error.h"

namespace cli {

struct FindHit {
  std::string trackedPath;  // "" or "A\B\" (bytes)
  std::string name;         // as stored: a directory's without brackets
  catalog::FixedText<11> size;
  catalog::FixedText<19> date;
  catalog::FixedText<5> attr;
};

// The hits of one catalog, and the error that ended its reading (the hits before it stay).
struct CatalogHits {
  std::vector<FindHit> hits;
  std::optional<platform::IoError> error;
};

// The search dialog's search of one whole catalog from its root, past the record table's
// capacity: every record the file holds is examined, as every command that reads a catalog file
// reads it, the last of a catalog cut off after an entry too (the dialog never examines the
// last record a load keeps); at most `limit` hits.
// `keepGoing` is asked every few hundred records (it may take the result's hits away); false
// ends the search. A file that no record
// of can match (FindQuery::mayMatchIn) is only read, into `bytes`, a buffer kept from file to file.
void searchWholeCatalog(catalog::RecordReader &reader, const std::string &fileName, FindQuery &query, std::size_t limit,
                        CatalogHits &result, const std::function<bool()> &keepGoing, std::string &bytes);

// Searches NAME.cd of each name in the working directory on `workers` threads (0: one per
// core). `deliver` is called on the calling thread with each catalog's index and hits, in the
// given order: the catalogs before it read whole, its own hits as they are found, one batch or
// more, its error with the last; once it returns false, the search ends. Workers read ahead while the hits waiting for
// delivery are few (some hundred thousand), so the hits held at once stay bounded. Every catalog's hits are cut to
// `limit`.
void searchShelf(const std::vector<std::string> &names, const FindQuery &query, std::size_t limit, unsigned workers,
                 const std::function<bool(std::size_t catalog, CatalogHits &hits)> &deliver);

}  // namespace cli
