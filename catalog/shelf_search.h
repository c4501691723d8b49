// A name search over every catalog of a shelf, read straight from the files by worker threads:
// the one engine of the search dialog's "all catalogs" search and of the command line's find.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "catalog/record_reader.h"
#include "catalog/record_test.h"
#include "catalog/records.h"
#include "catalog/search_filter.h"
#include "platform/io_error.h"
#include "platform/worker_pool.h"

namespace catalog {

// Which records of a catalog file a search examines.
enum class RecordRange {
  kTable,      // as the search of the opened catalog: those a load keeps (the first
               // kRecordCapacity), all but the last one read
  kWholeFile,  // every record
};

// How a hit names its entry.
enum class HitNames {
  kTable,   // as the record table keeps it: a directory's in brackets (the dialog's rows)
  kStored,  // as stored (the command line's)
  kNone,    // only counted: a hit carries nothing of its entry
};

struct FileSearch {
  RecordRange range = RecordRange::kTable;
  HitNames names = HitNames::kTable;
  // The members of the catalog's archives (its side file of archive contents) are searched too,
  // after its records, as entries of the folder "ARCHIVE!\" under the archive's place.
  bool archiveMembers = false;
};

// One hit read from a catalog file: what a hit row and a hit line show of it.
struct FileHit {
  std::string trackedPath;  // "" or "A\B\" (bytes)
  std::string name;         // by the search's HitNames
  FixedText<11> size;       // "<DIR>" for a directory, as the table keeps it
  FixedText<19> date;
  FixedText<5> attr;
  // A member of an archive: the length of its archive's catalog path ("SW\pack.zip") at the
  // front of trackedPath; 0 for the catalog's own entries.
  std::size_t archiveLength = 0;
};

enum class FileSearchEnd {
  kDone,     // read to its end, or to the limit of hits
  kPartly,   // the record table's rule left records unread
  kStopped,  // keepGoing said no: the hits are a prefix
};

// How a search of one catalog file ended, and how many hits it found in all.
struct FileSearchResult {
  FileSearchEnd end = FileSearchEnd::kDone;
  std::size_t found = 0;
};

// The search of the loaded catalog from its root, over a catalog file instead of the table: the
// hits in record order, at most `limit`, of the records of `how.range` (with HitNames::kNone
// only counted, `hits` left as it is). `keepGoing` is asked every few hundred records with the
// hits found so far (it may take them away). Throws platform::IoError when the file cannot be
// read; the hits before a read error stay in `hits`.
FileSearchResult searchCatalogFile(RecordReader &reader, const std::string &fileName, RecordTest &test, std::size_t limit,
                                FileSearch how, std::vector<FileHit> &hits,
                                const std::function<bool(std::size_t found)> &keepGoing);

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
  std::size_t partly = 0;        // catalogs among those done that the table's rule cut short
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

struct ShelfSearchOptions {
  unsigned workers = 0;  // 0: one per core
  FileSearch file;
  ShelfSearchHooks *hooks = nullptr;  // for tests; must outlive the search
};

// Searches the catalog files NAME.cd of the given names in the working directory, each from
// its root, on worker threads (at most one per catalog). The result is the hits of the catalogs
// in the given order, each catalog's in record order, cut at `limit` in all: the same whatever
// the timing. A catalog that no record of can pass (RecordTest::mayMatchIn of its bytes) is only
// read. A catalog that cannot be opened or read is counted and adds no hits, or only those read
// before a read error midway.
// Memory: each worker holds its reader block and the hits of the catalog it reads, which stop
// growing once the hits found before them reach the limit; workers take no further catalog while
// some hundred thousand hits wait to be taken, unless it is the next in order. The hits of the
// catalog next in order are handed on as they are found.
class ShelfSearch {
 public:
  using Progress = ShelfSearchProgress;

  // Starts the workers at once.
  ShelfSearch(std::vector<std::string> catalogNames, std::unique_ptr<RecordTest> test, std::size_t limit,
              ShelfSearchOptions options = {});
  // The search dialog's: its typed pattern and filter row, the table's rule and names, the
  // archives' members too.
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
  // The same, once something has changed since the last take: hits, a catalog done, the end.
  Progress awaitTake(std::vector<ShelfHit> &hits);

  const std::string &catalogName(std::size_t catalog) const { return m_names[catalog]; }
  std::size_t catalogCount() const { return m_names.size(); }
  // The names of the unreadable catalogs among those done, in order.
  std::vector<std::string> unreadableCatalogs() const;
  // The names of the catalogs among those done that the table's rule cut short, in order.
  std::vector<std::string> partlySearchedCatalogs() const;
  // The error that ended the reading of `catalog`, once it is done.
  std::optional<platform::IoError> errorOf(std::size_t catalog) const;

 private:
  enum class SlotState { Waiting, Read, Partly, Stopped, Unreadable };
  struct Slot {
    SlotState state = SlotState::Waiting;
    std::vector<FileHit> hits;
    std::size_t counted = 0;  // hits only counted (HitNames::kNone), not in `hits`
    std::optional<platform::IoError> error;
  };

  void startWorkers(unsigned workers);
  void work();
  void searchOne(std::size_t catalog, RecordTest &test, RecordReader &reader, std::string &bytes);
  // Waits while many hits wait to be taken, unless `catalog` is the next in order.
  void awaitRoom(std::size_t catalog);
  // Whether reading on in `catalog`, which has given `found` hits so far, can still add a hit
  // to the result.
  bool wanted(std::size_t catalog, std::size_t found) const;
  // Hands on at once the hits of `catalog` when it is the next in order; how many it took.
  std::size_t offer(std::size_t catalog, std::vector<FileHit> &hits);
  // The catalog read, with the hits not handed on before.
  void publish(std::size_t catalog, Slot slot, std::size_t handedOn);
  void mergeReadySlots();  // with m_mutex held
  void appendToResult(std::size_t catalog, std::vector<FileHit> &hits);  // with m_mutex held
  Progress takeLocked(std::vector<ShelfHit> &hits);

  const std::vector<std::string> m_names;
  const std::unique_ptr<RecordTest> m_test;
  const std::size_t m_limit;
  const FileSearch m_file;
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
  std::atomic<std::size_t> m_heldHits{0};  // in slots not merged and in the result not taken

  mutable std::mutex m_mutex;  // guards everything below
  std::condition_variable m_workersEnded;
  std::condition_variable m_room;     // for workers waiting for hits to be taken
  std::condition_variable m_changed;  // for awaitTake
  std::vector<Slot> m_slots;
  std::size_t m_merged = 0;          // slots before this one are in the result
  bool m_complete = false;           // the result can take no more hits
  bool m_endsInStoppedSlot = false;  // the result ends with a catalog that a stop cut short
  std::vector<ShelfHit> m_ready;     // merged, not yet taken
  std::size_t m_hits = 0;
  std::size_t m_takenMerged = 0;  // m_merged at the last take
  std::vector<std::size_t> m_unreadable;
  std::vector<std::size_t> m_partly;
  unsigned m_running = 0;

  std::optional<platform::WorkerPool> m_workers;  // last: started once everything above is in place
};

}  // namespace catalog
