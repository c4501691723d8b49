#include "catalog/shelf_search.h"

#include <algorithm>
#include <limits>

#include "catalog/shelf.h"

namespace catalog {

namespace {

// Asking whether to go on costs more than a record: it is asked every so many records.
constexpr int kRecordsPerCheck = 256;

// The hooks of a search that no test watches.
ShelfSearchHooks g_noHooks;

bool matchesRecord(SearchPattern &pattern, const CatalogStream &stream) { return pattern.matches(stream.name()); }
bool matchesRecord(SearchQuery &query, const CatalogStream &stream) {
  return query.matches(stream.name(), stream.size().view(), stream.date().view(), stream.attr().view());
}

template <class Pattern>
bool searchFile(CatalogStream &stream, const std::string &fileName, Pattern &pattern, std::size_t limit,
                std::vector<FileHit> &hits, const std::function<bool()> &keepGoing) {
  stream.open(fileName);
  // A hit counts once a further record follows it: the search of the loaded catalog stops
  // before record RecordCount, which is the last one read.
  FileHit candidate;
  bool pending = false;
  int sinceCheck = 0;
  while (stream.next()) {
    if (pending) {
      hits.push_back(std::move(candidate));
      pending = false;
      if (hits.size() >= limit) return true;
    }
    if (matchesRecord(pattern, stream)) {
      candidate = {stream.trackedPath(), std::string(stream.name()), stream.size(), stream.date(), stream.attr()};
      pending = true;
    }
    if (++sinceCheck == kRecordsPerCheck) {
      sinceCheck = 0;
      if (!keepGoing()) return false;
    }
  }
  return true;
}

}  // namespace

bool searchCatalogFile(CatalogStream &stream, const std::string &fileName, SearchPattern &pattern, std::size_t limit,
                       std::vector<FileHit> &hits, const std::function<bool()> &keepGoing) {
  return searchFile(stream, fileName, pattern, limit, hits, keepGoing);
}

bool searchCatalogFile(CatalogStream &stream, const std::string &fileName, SearchQuery &query, std::size_t limit,
                       std::vector<FileHit> &hits, const std::function<bool()> &keepGoing) {
  return searchFile(stream, fileName, query, limit, hits, keepGoing);
}

ShelfSearch::ShelfSearch(std::vector<std::string> catalogNames, std::string pattern, std::size_t limit,
                         unsigned workers, SearchFilterSettings filter, ShelfSearchHooks *hooks)
    : m_names(std::move(catalogNames)),
      m_pattern(std::move(pattern)),
      m_limit(limit),
      m_filter(std::move(filter)),
      m_hooks(hooks != nullptr ? *hooks : g_noHooks),
      m_neededBefore(std::numeric_limits<std::size_t>::max()),
      m_found(new std::atomic<std::size_t>[m_names.size()]()),
      m_hitsBefore(new std::size_t[m_names.size() + 1]()),
      m_slots(m_names.size()) {
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
  workers = unsigned(std::min<std::size_t>(workers, m_names.size()));
  m_running = workers;
  if (m_limit == 0 || m_names.empty()) m_complete = true;
  for (unsigned i = 0; i < workers; ++i) m_workers.emplace_back([this] { work(); });
}

ShelfSearch::~ShelfSearch() {
  stop();
  for (std::thread &worker : m_workers) worker.join();
}

void ShelfSearch::stop() { m_stop = true; }

void ShelfSearch::wait() {
  std::unique_lock lock(m_mutex);
  m_workersEnded.wait(lock, [this] { return m_running == 0; });
}

bool ShelfSearch::wanted(std::size_t catalog, std::size_t found) const {
  m_hooks.checking(catalog, found);
  const bool answer = [&] {
    if (m_stop || catalog >= m_neededBefore) return false;
    // Every hit found so far in the catalogs before this one, and this one's so far, stands
    // before its next hit in the result (a hit once found is never dropped): once they reach the
    // limit, that hit can never be shown.
    const std::size_t merged = m_mergedCatalogs.load(std::memory_order_acquire);
    std::size_t before = m_hitsBefore[merged] + found;
    for (std::size_t c = merged; c < catalog && before < m_limit; ++c) before += m_found[c];
    return before < m_limit;
  }();
  m_hooks.checked(catalog, found);
  return answer;
}

void ShelfSearch::work() {
  // One stream and one pattern per worker: each holds buffers that only grow.
  CatalogStream stream;
  SearchQuery pattern(m_pattern, m_filter);
  for (;;) {
    const std::size_t catalog = m_nextCatalog++;
    if (catalog >= m_names.size() || !wanted(catalog, 0)) break;
    std::vector<FileHit> hits;
    SlotState state = SlotState::Read;
    try {
      const bool whole = searchCatalogFile(stream, catalogFileName(m_names[catalog]), pattern, m_limit, hits, [&] {
        m_found[catalog] = hits.size();
        return wanted(catalog, hits.size());
      });
      // Ended early by a stop, the catalog's hits are a prefix that ends the result. Ended early
      // because its later hits fall behind the limit, it holds every hit the result takes of it.
      if (!whole && m_stop) state = SlotState::Stopped;
    } catch (...) {
      // A search never fails: a catalog that cannot be read (or whose reading runs out of
      // memory) is counted, and adds only the hits read before a failure midway, as a search of
      // what its opening loaded would. Nothing a worker meets ends the program.
      state = SlotState::Unreadable;
    }
    stream.close();
    publish(catalog, state, std::move(hits));
  }
  std::lock_guard lock(m_mutex);
  if (--m_running == 0) m_workersEnded.notify_all();
}

void ShelfSearch::publish(std::size_t catalog, SlotState state, std::vector<FileHit> hits) {
  {
    std::lock_guard lock(m_mutex);
    m_found[catalog] = hits.size();
    m_slots[catalog] = {state, std::move(hits)};
    mergeReadySlots();
  }
  m_hooks.handedIn(catalog);
}

void ShelfSearch::mergeReadySlots() {
  const std::size_t mergedBefore = m_merged;
  while (!m_complete && m_merged < m_slots.size() && m_slots[m_merged].state != SlotState::Waiting) {
    Slot &slot = m_slots[m_merged];
    if (slot.state == SlotState::Unreadable) m_unreadable.push_back(m_merged);
    for (FileHit &hit : slot.hits) {
      if (m_hits == m_limit) break;
      m_ready.push_back({m_merged, std::move(hit)});
      ++m_hits;
    }
    std::vector<FileHit>().swap(slot.hits);
    // A catalog read only in part ends the result: what follows it would leave a gap.
    if (slot.state == SlotState::Stopped) m_endsInStoppedSlot = m_hits < m_limit;
    if (slot.state == SlotState::Stopped || m_hits >= m_limit) m_complete = true;
    ++m_merged;
    m_hitsBefore[m_merged] = m_hits;
  }
  if (m_merged == mergedBefore) return;
  m_hooks.announcing(m_merged);
  m_mergedCatalogs.store(m_merged, std::memory_order_release);
  m_hooks.announced(m_merged);
  if (m_complete) m_neededBefore = m_merged;
}

ShelfSearch::Progress ShelfSearch::take(std::vector<ShelfHit> &hits) {
  std::lock_guard lock(m_mutex);
  if (hits.empty())
    hits.swap(m_ready);
  else
    std::move(m_ready.begin(), m_ready.end(), std::back_inserter(hits));
  m_ready.clear();
  const bool finished = m_running == 0;
  // Catalogs that no worker reached leave the result open; a catalog read in part closes it.
  const bool stopped = finished && m_stop && (m_endsInStoppedSlot || (!m_complete && m_merged < m_slots.size()));
  return {m_merged, m_hits, m_unreadable.size(), finished, stopped};
}

std::vector<std::string> ShelfSearch::unreadableCatalogs() const {
  std::lock_guard lock(m_mutex);
  std::vector<std::string> names;
  for (std::size_t catalog : m_unreadable) names.push_back(m_names[catalog]);
  return names;
}

}  // namespace catalog
