// A name search over every catalog of a shelf, read straight from the files by worker threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalog/catalog_stream.h"
#include "catalog/records.h"
#include "catalog/search_filter.h"
#include "catalog/search_pattern.h"

namespace catalog {

// One hit read from a catalog file: what a hit row and a hit line show of it.
struct FileHit {
  std::string trackedPath;
  std::string name;  // as the table stores it: a directory's in brackets
  FixedText<11> size;
  FixedText<19> date;
  FixedText<5> attr;
};

// The search of the loaded catalog from its root, over a catalog file instead of the table: the
// hits that the search would report once the catalog has been opened, in record order, at most
// `limit`. Like that search it never examines the last record that a load keeps. `keepGoing` is
// asked every few hundred records; once it says no, the search ends with a prefix of its hits.
// Returns false when it ended so. Throws platform::IoError when the file cannot be read.
bool searchCatalogFile(CatalogStream &stream, const std::string &fileName, SearchPattern &pattern, std::size_t limit,
                       std::vector<FileHit> &hits, const std::function<bool()> &keepGoing);
// The same for a narrowed search: a hit also passes the query's filter.
bool searchCatalogFile(CatalogStream &stream, const std::string &fileName, SearchQuery &query, std::size_t limit,
                       std::vector<FileHit> &hits, const std::function<bool()> &keepGoing);

// A hit of a shelf search: the catalog it was found in (an index into the searched names).
struct ShelfHit {
  std::size_t catalog = 0;
  FileHit hit;
};

// How far a shelf search has come.
struct ShelfSearchProgress {
  std::size_t catalogsDone = 0;  // catalogs whose hits are in the result, in order
  std::size_t hits = 0;          // hits in the result so far
  std::size_t unreadable = 0;    // catalogs among those done that could not be read
  bool finished = false;         // the workers have ended: nothing more comes
  bool stopped = false;          // finished, cut short by a stop: catalogs or hits are missing
};

// The points of a shelf search at which a test can hold a thread, to bring about interleavings
// that timing alone seldom gives. Each call comes on the thread that reaches the point; the
// defaults do nothing.
class ShelfSearchHooks {
 public:
  virtual ~ShelfSearchHooks() = default;
  // A worker is about to decide whether reading on in `catalog`, which has given `found` hits so
  // far, can still add a hit to the result (before it reads `catalog` at all, with `found` 0, and
  // every few hundred records); checked() follows once it has decided.
  virtual void checking(std::size_t catalog, std::size_t found) {
    (void)catalog;
    (void)found;
  }
  virtual void checked(std::size_t catalog, std::size_t found) {
    (void)catalog;
    (void)found;
  }
  // The merge has put every catalog before `merged` into the result and is about to let the
  // workers know (announcing), or has let them know (announced). Both come with the result
  // locked: a hook that holds its thread there holds take() and the other merges too.
  virtual void announcing(std::size_t merged) { (void)merged; }
  virtual void announced(std::size_t merged) { (void)merged; }
  // A worker has handed in the hits of `catalog`, and the merge has taken what it could.
  virtual void handedIn(std::size_t catalog) { (void)catalog; }
};

// Searches the catalog files NAME.cd of the given names in the working directory, each from
// its root, on worker threads (one per core, at most one per catalog). The result is the hits of
// the catalogs in the given order, each catalog's in record order, cut at `limit` in all: the
// same whatever the timing. A catalog that cannot be opened or read is counted and adds no hits,
// or only those read before a read error midway.
// Memory: each worker holds its reader block and the hits of the catalog it reads, which stop
// growing once the hits found before them reach the limit; hits wait in this object only until
// their catalogs' turn comes and take() hands them out.
class ShelfSearch {
 public:
  using Progress = ShelfSearchProgress;

  // Starts the workers at once; `workers` 0 takes one per core. The pattern is the typed text;
  // hits pass the filter as well. `hooks`, for tests, must outlive the search.
  ShelfSearch(std::vector<std::string> catalogNames, std::string pattern, std::size_t limit, unsigned workers = 0,
              SearchFilterSettings filter = {}, ShelfSearchHooks *hooks = nullptr);
  ~ShelfSearch();  // stops the search and waits for the workers
  ShelfSearch(const ShelfSearch &) = delete;
  ShelfSearch &operator=(const ShelfSearch &) = delete;

  // Asks the workers to end soon; the result then is a prefix of the full one. Returns at once.
  void stop();
  // Waits until the workers have ended.
  void wait();
  // Appends the hits that have reached their final place since the last call, in order.
  Progress take(std::vector<ShelfHit> &hits);

  const std::string &catalogName(std::size_t catalog) const { return m_names[catalog]; }
  std::size_t catalogCount() const { return m_names.size(); }
  // The names of the unreadable catalogs among those done, in order.
  std::vector<std::string> unreadableCatalogs() const;

 private:
  enum class SlotState { Waiting, Read, Stopped, Unreadable };
  struct Slot {
    SlotState state = SlotState::Waiting;
    std::vector<FileHit> hits;
  };

  void work();
  // Whether reading on in `catalog`, which has given `found` hits so far, can still add a hit
  // to the result.
  bool wanted(std::size_t catalog, std::size_t found) const;
  void publish(std::size_t catalog, SlotState state, std::vector<FileHit> hits);
  void mergeReadySlots();  // with m_mutex held

  const std::vector<std::string> m_names;
  const std::string m_pattern;
  const std::size_t m_limit;
  const SearchFilterSettings m_filter;
  ShelfSearchHooks &m_hooks;

  std::atomic<bool> m_stop{false};
  std::atomic<std::size_t> m_nextCatalog{0};
  std::atomic<std::size_t> m_neededBefore;  // catalogs from this one on cannot add a hit
  // For telling early that a catalog's later hits fall behind the limit: the hits found so far
  // in each catalog, and how far the merge has come. m_hitsBefore[k] is the count of hits in the
  // result from the catalogs before k, written once, before m_mergedCatalogs reaches k: a worker
  // that reads m_mergedCatalogs reads both halves of one state of the merge.
  std::unique_ptr<std::atomic<std::size_t>[]> m_found;
  std::unique_ptr<std::size_t[]> m_hitsBefore;
  std::atomic<std::size_t> m_mergedCatalogs{0};

  mutable std::mutex m_mutex;  // guards everything below
  std::condition_variable m_workersEnded;
  std::vector<Slot> m_slots;
  std::size_t m_merged = 0;          // slots before this one are in the result
  bool m_complete = false;           // the result can take no more hits
  bool m_endsInStoppedSlot = false;  // the result ends with a catalog that a stop cut short
  std::vector<ShelfHit> m_ready;     // merged, not yet taken
  std::size_t m_hits = 0;
  std::vector<std::size_t> m_unreadable;
  unsigned m_running = 0;

  std::vector<std::thread> m_workers;  // last: started once everything above is in place
};

}  // namespace catalog
