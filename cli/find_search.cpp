#include "cli/find_search.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "catalog/shelf.h"
#include "platform/text_file.h"

namespace cli {

namespace {

constexpr int kRecordsPerCheck = 256;
// Catalogs up to this size are first read whole and looked through for the patterns: most
// catalogs of a search hold no hit, and reading one is all they cost then.
constexpr std::size_t kLookedThroughBytes = 64 << 20;
// Hits read ahead of the printing and held meanwhile, at most about (a catalog of hits more).
constexpr std::size_t kMaxHeldHits = 100000;

// The slots of the catalogs being read, shared by the workers and the delivering thread. The
// workers read on as long as the hits waiting for their turn are few, so that catalogs without
// hits never wait for the printing; the next catalog in order can always be taken.
class ShelfSlots {
 public:
  explicit ShelfSlots(std::size_t count) : m_slots(count), m_ready(count, false) {}

  // The next catalog a worker takes; nothing at the end.
  std::optional<std::size_t> take() {
    std::unique_lock lock(m_mutex);
    m_room.wait(
        lock, [&] { return m_stop || m_next >= m_slots.size() || m_next == m_delivered || m_heldHits < kMaxHeldHits; });
    if (m_stop || m_next >= m_slots.size()) return std::nullopt;
    return m_next++;
  }
  // The hits found so far in `catalog` when it is the next to be delivered: handed on at once,
  // so that the first hits are out before their catalog is read to its end.
  void offer(std::size_t catalog, std::vector<FindHit> &hits) {
    if (hits.empty()) return;
    std::lock_guard lock(m_mutex);
    if (catalog != m_delivered) return;
    append(catalog, hits);
    m_readyForDelivery.notify_one();
  }
  void done(std::size_t catalog, CatalogHits hits) {
    std::lock_guard lock(m_mutex);
    append(catalog, hits.hits);
    m_slots[catalog].error = std::move(hits.error);
    m_ready[catalog] = true;
    if (catalog == m_delivered) m_readyForDelivery.notify_one();
  }
  // Waits for hits of the next catalog in order and moves them into `batch`; true once that
  // catalog has been read whole (its error, if any, comes with the last batch).
  bool awaitNext(CatalogHits &batch) {
    std::unique_lock lock(m_mutex);
    CatalogHits &slot = m_slots[m_delivered];
    batch.error.reset();  // an earlier catalog's error is not this one's
    m_readyForDelivery.wait(lock, [&] { return m_ready[m_delivered] || !slot.hits.empty(); });
    m_heldHits -= slot.hits.size();
    batch.hits.clear();
    batch.hits.swap(slot.hits);
    if (!m_ready[m_delivered]) return false;
    batch.error = std::move(slot.error);
    return true;
  }
  void delivered() {
    std::lock_guard lock(m_mutex);
    CatalogHits().hits.swap(m_slots[m_delivered].hits);
    ++m_delivered;
    m_room.notify_all();
  }
  void stop() {
    std::lock_guard lock(m_mutex);
    m_stop = true;
    m_stopFlag = true;
    m_room.notify_all();
  }
  bool stopped() const { return m_stopFlag; }

 private:
  void append(std::size_t catalog, std::vector<FindHit> &hits) {
    m_heldHits += hits.size();
    std::vector<FindHit> &slot = m_slots[catalog].hits;
    if (slot.empty())
      slot.swap(hits);
    else
      std::move(hits.begin(), hits.end(), std::back_inserter(slot));
    hits.clear();
  }

  std::mutex m_mutex;
  std::condition_variable m_room;              // for the workers
  std::condition_variable m_readyForDelivery;  // for the delivering thread
  std::vector<CatalogHits> m_slots;
  std::vector<bool> m_ready;
  std::size_t m_next = 0;
  std::size_t m_delivered = 0;
  std::size_t m_heldHits = 0;
  bool m_stop = false;
  std::atomic<bool> m_stopFlag{false};
};

bool mayHoldHits(const std::string &fileName, const FindQuery &query, std::string &bytes) {
  try {
    std::size_t length = 0;
    return !platform::readFileBytes(fileName, kLookedThroughBytes, bytes, length) ||
           query.mayMatchIn(std::string_view(bytes.data(), length));
  } catch (const platform::IoError &) {
    return true;  // reading its records tells what went wrong, after the hits before it
  }
}

}  // namespace

void searchWholeCatalog(catalog::RecordReader &reader, const std::string &fileName, FindQuery &query, std::size_t limit,
                        CatalogHits &result, const std::function<bool()> &keepGoing, std::string &bytes) {
  if (limit == 0 || !mayHoldHits(fileName, query, bytes)) return;
  try {
    reader.open(fileName);
    std::string trackedPath;
    std::string tableName;  // a directory's name in brackets, as the dialog's pattern sees it
    catalog::CatalogRecord record;
    std::size_t found = 0;  // the result's hits may be handed on meanwhile
    int sinceCheck = 0;
    while (reader.next(record)) {
      std::string_view shownName = record.name;
      if (record.directory) {
        tableName.assign("[").append(record.name).append("]");
        shownName = tableName;
      }
      if (query.matches({record, shownName, trackedPath})) {
        result.hits.push_back({trackedPath, std::string(record.name), record.size, record.date, record.attr});
        if (++found >= limit) break;
      }
      if (record.directory) trackedPath.append(record.name).push_back('\\');
      if (record.end) catalog::CutLastDir(trackedPath);
      if (++sinceCheck == kRecordsPerCheck) {
        sinceCheck = 0;
        if (!keepGoing()) break;
      }
    }
  } catch (const platform::IoError &error) {
    result.error = error;
  }
  reader.close();
}

void searchShelf(const std::vector<std::string> &names, const FindQuery &query, std::size_t limit, unsigned workers,
                 const std::function<bool(std::size_t catalog, CatalogHits &hits)> &deliver) {
  if (names.empty()) return;
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
  workers = unsigned(std::min<std::size_t>(workers, names.size()));
  ShelfSlots slots(names.size());
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < workers; ++i) {
    threads.emplace_back([&] {
      catalog::RecordReader reader;
      std::string bytes;
      FindQuery own(query);
      while (const std::optional<std::size_t> catalog = slots.take()) {
        CatalogHits hits;
        const auto keepGoing = [&] {
          slots.offer(*catalog, hits.hits);
          return !slots.stopped();
        };
        own.beginCatalog(names[*catalog]);
        searchWholeCatalog(reader, catalog::catalogFileName(names[*catalog]), own, limit, hits, keepGoing, bytes);
        slots.done(*catalog, std::move(hits));
      }
    });
  }
  CatalogHits batch;
  bool more = true;
  for (std::size_t catalog = 0; catalog < names.size() && more; ++catalog) {
    for (bool whole = false; !whole && more;) {
      whole = slots.awaitNext(batch);
      more = deliver(catalog, batch);
    }
    slots.delivered();
  }
  slots.stop();
  for (std::thread &thread : threads) thread.join();
}

}  // namespace cli
