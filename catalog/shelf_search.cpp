#include "catalog/shelf_search.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <stdexcept>

#include "catalog/archive_contents.h"
#include "catalog/archive_members.h"
#include "catalog/catalog_files.h"
#include "catalog/catalog_replay.h"
#include "catalog/catalog_writer.h"
#include "catalog/shelf.h"
#include "platform/dir_enum.h"
#include "platform/file_ops.h"
#include "platform/locale_formats.h"
#include "platform/text_file.h"

namespace catalog {

namespace {

// Catalogs up to this size are first read whole and looked through for the pattern: most
// catalogs of a search hold no hit, and reading one is all they cost then.
constexpr std::size_t kLookedThroughBytes = 64 << 20;
// Hits found ahead of their turn and held meanwhile before a worker takes a further catalog.
constexpr std::size_t kMaxHeldHits = 100000;

// The hooks of a search that no test watches.
ShelfSearchHooks g_noHooks;

// The hits of one catalog file as a tree sink. Under the table's rule a hit counts once a further
// record follows it, as the search of the loaded catalog stops before its last record.
class HitSink : public TreeSink {
 public:
  HitSink(RecordTest &test, std::size_t limit, FileSearch how, std::vector<FileHit> &hits)
      : m_test(test), m_limit(limit), m_names(how.names), m_lastExamined(how.range == RecordRange::kWholeFile),
        m_hits(hits) {}

  void entry(const TreeEntry &entry) override {
    countPending();
    if (!wantsMore()) return;
    std::string_view tableName = entry.name;
    if (entry.directory) {
      m_tableName.assign(1, '[').append(entry.name).push_back(']');
      tableName = m_tableName;
    }
    if (!m_test.matches({entry, tableName})) return;
    m_candidate.trackedPath.assign(entry.parentPath);
    m_candidate.name.assign(m_names == HitNames::kTable ? tableName : entry.name);
    m_candidate.size = entry.directory ? std::string_view("<DIR>") : entry.sizeLine;
    m_candidate.date = entry.date;
    m_candidate.attr = entry.attr;
    m_candidate.archiveLength = m_archiveLength;
    m_pending = true;
    if (m_lastExamined) countPending();
  }
  void endListing() override { countPending(); }

  std::size_t found() const { return m_found; }
  bool full() const { return m_found >= m_limit; }
  // The entries that follow are the members of the archive whose catalog path is this long.
  void inArchive(std::size_t pathLength) { m_archiveLength = pathLength; }

 private:
  void countPending() {
    if (!m_pending) return;
    m_pending = false;
    if (m_names != HitNames::kNone) m_hits.push_back(std::move(m_candidate));
    if (++m_found >= m_limit) done();
  }

  RecordTest &m_test;
  const std::size_t m_limit;
  const HitNames m_names;
  const bool m_lastExamined;
  std::vector<FileHit> &m_hits;
  std::size_t m_archiveLength = 0;
  std::string m_tableName;
  FileHit m_candidate;
  bool m_pending = false;
  std::size_t m_found = 0;  // the hits may be taken away meanwhile
};

// Whether the file may hold a hit: false only when it was read whole and no record of it can pass.
// A larger file is not looked through, so that no worker holds more than one such buffer.
bool mayHoldHits(const std::string &fileName, const RecordTest &test, std::string &bytes) {
  if (platform::fileSizeOrZero(fileName) > kLookedThroughBytes) return true;
  try {
    std::size_t length = 0;
    return !platform::readFileBytes(fileName, kLookedThroughBytes, bytes, length) ||
           test.mayMatchIn(std::string_view(bytes.data(), length));
  } catch (...) {
    return true;  // reading its records tells what went wrong
  }
}

// Hands the members of the catalog's archives to the sink as entries (ArchiveMemberForm). A
// member line in which no name can pass the test is passed over unread, unless it holds an
// escape, where the name shown differs from its bytes; a stray line after an unreadable archive
// is passed over too. A side file that is missing or of
// another version adds nothing.
void searchArchiveMembers(const std::string &catalogFile, const RecordTest &test, HitSink &sink) {
  const std::string sideFile = CatalogFiles(catalogNameOf(catalogFile)).member(kArchiveContentsEnding);
  if (!platform::nameIsTaken(sideFile)) return;
  std::optional<ArchiveContentsReader> reader;
  try {
    reader.emplace(sideFile);
  } catch (const std::runtime_error &) {
    return;
  }
  ArchiveMemberForm form;
  std::string_view text;
  bool taking = false;  // the lines follow an archive whose members are known, as the browser has them
  while (sink.wantsMore() && reader->nextText(text)) {
    const bool member = text.starts_with("m\t");
    if (member && (!taking || (!test.mayMatchIn(text) && text.find('\\') == std::string_view::npos))) continue;
    const std::optional<ArchiveContentsLine> line = parseArchiveContentsLine(text);
    if (!line) continue;
    if (line->kind == ArchiveContentsLine::Member) {
      sink.entry(form.entryOf(*line));
      continue;
    }
    taking = line->state != ArchiveState::Unreadable;
    const std::string place = catalogPathOf(line->path);
    form.beginArchiveAt(place);
    sink.inArchive(place.size());
  }
  sink.endListing();  // the last member's hit counts under the table's rule too
}

}  // namespace

FileSearchResult searchCatalogFile(RecordReader &reader, const std::string &fileName, RecordTest &test,
                                   std::size_t limit, FileSearch how, std::vector<FileHit> &hits,
                                   const std::function<bool(std::size_t found)> &keepGoing) {
  if (limit == 0) return {};
  HitSink sink(test, limit, how, hits);
  ReplayOptions options;
  if (how.range == RecordRange::kTable) options.recordLimit = kRecordCapacity;
  options.keepGoing = [&] { return keepGoing(sink.found()); };
  const FileSearchEnd end = [&] {
    switch (replayCatalog(reader, fileName, sink, options)) {
      case ReplayEnd::kRecordLimit:
        return FileSearchEnd::kPartly;
      case ReplayEnd::kStopped:
        return sink.full() ? FileSearchEnd::kDone : FileSearchEnd::kStopped;
      default:
        if (how.archiveMembers) searchArchiveMembers(fileName, test, sink);
        return FileSearchEnd::kDone;
    }
  }();
  return {end, sink.found()};
}

ShelfSearch::ShelfSearch(std::vector<std::string> catalogNames, std::unique_ptr<RecordTest> test, std::size_t limit,
                         ShelfSearchOptions options)
    : m_names(std::move(catalogNames)),
      m_test(std::move(test)),
      m_limit(limit),
      m_file(options.file),
      m_hooks(options.hooks != nullptr ? *options.hooks : g_noHooks),
      m_neededBefore(std::numeric_limits<std::size_t>::max()),
      m_found(new std::atomic<std::size_t>[m_names.size()]()),
      m_hitsBefore(new std::size_t[m_names.size() + 1]()),
      m_slots(m_names.size()) {
  const unsigned workers = platform::workerCount(options.workers, m_names.size());
  m_running = workers;
  if (m_limit == 0 || m_names.empty()) m_complete = true;
  startWorkers(workers);
}

void ShelfSearch::startWorkers(unsigned workers) {
  if (workers == 0) return;
  // A process short of memory may start fewer threads: a worker's task waiting for a thread
  // then finds every catalog taken and ends at once.
  m_workers.emplace(workers);
  for (unsigned i = 0; i < workers; ++i) m_workers->run([this] { work(); });
}

ShelfSearch::ShelfSearch(std::vector<std::string> catalogNames, std::string pattern, std::size_t limit,
                         unsigned workers, SearchFilterSettings filter, ShelfSearchHooks *hooks)
    : ShelfSearch(std::move(catalogNames), dialogRecordTest(std::move(pattern), std::move(filter)), limit,
                  {workers, {RecordRange::kTable, HitNames::kTable, true}, hooks}) {}

ShelfSearch::~ShelfSearch() {
  stop();
  m_workers.reset();
}

void ShelfSearch::stop() {
  m_stop = true;
  std::lock_guard lock(m_mutex);
  m_room.notify_all();
}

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

void ShelfSearch::awaitRoom(std::size_t catalog) {
  if (m_heldHits < kMaxHeldHits) return;
  std::unique_lock lock(m_mutex);
  m_room.wait(lock, [&] { return m_stop || m_heldHits < kMaxHeldHits || catalog == m_merged; });
}

void ShelfSearch::work() {
  // One reader, one test and one buffer per worker: each holds buffers that only grow.
  RecordReader reader;
  const std::unique_ptr<RecordTest> test = m_test->clone();
  std::string bytes;
  for (;;) {
    const std::size_t catalog = m_nextCatalog++;
    if (catalog >= m_names.size()) break;
    awaitRoom(catalog);
    if (!wanted(catalog, 0)) break;
    searchOne(catalog, *test, reader, bytes);
  }
  std::lock_guard lock(m_mutex);
  if (--m_running == 0) {
    m_workersEnded.notify_all();
    m_changed.notify_all();
  }
}

void ShelfSearch::searchOne(std::size_t catalog, RecordTest &test, RecordReader &reader, std::string &bytes) {
  const std::string fileName = catalogFileName(m_names[catalog]);
  test.beginCatalog(m_names[catalog]);
  Slot slot{SlotState::Read, {}, 0, {}};
  std::size_t handedOn = 0;  // hits already in the result
  // The catalog's own bytes tell nothing of its archives' members.
  const bool membersToo =
      m_file.archiveMembers && platform::nameIsTaken(CatalogFiles(m_names[catalog]).member(kArchiveContentsEnding));
  if (!membersToo && !mayHoldHits(fileName, test, bytes)) return publish(catalog, std::move(slot), 0);
  try {
    const FileSearchResult result =
        searchCatalogFile(reader, fileName, test, m_limit, m_file, slot.hits, [&](std::size_t found) {
          m_found[catalog] = found;
          const bool more = wanted(catalog, found);
          handedOn += offer(catalog, slot.hits);
          return more;
        });
    const FileSearchEnd end = result.end;
    if (m_file.names == HitNames::kNone) slot.counted = result.found;
    // Ended early by a stop, the catalog's hits are a prefix that ends the result. Ended early
    // because its later hits fall behind the limit, it holds every hit the result takes of it.
    if (end == FileSearchEnd::kStopped && m_stop) slot.state = SlotState::Stopped;
    if (end == FileSearchEnd::kPartly) slot.state = SlotState::Partly;
  } catch (const platform::IoError &error) {
    // A search never fails: a catalog that cannot be read is counted, and adds only the hits
    // read before a failure midway, as a search of what its opening loaded would.
    slot.state = SlotState::Unreadable;
    slot.error = error;
  } catch (...) {
    // Nothing a worker meets ends the program, not even running out of memory.
    slot.state = SlotState::Unreadable;
    slot.error = platform::IoError::fromErrno(ENOMEM);
  }
  publish(catalog, std::move(slot), handedOn);
}

std::size_t ShelfSearch::offer(std::size_t catalog, std::vector<FileHit> &hits) {
  if (hits.empty() || catalog != m_mergedCatalogs.load(std::memory_order_acquire)) return 0;
  std::lock_guard lock(m_mutex);
  if (catalog != m_merged || m_complete) return 0;
  const std::size_t count = hits.size();
  appendToResult(catalog, hits);
  m_changed.notify_all();
  return count;
}

void ShelfSearch::publish(std::size_t catalog, Slot slot, std::size_t handedOn) {
  {
    std::lock_guard lock(m_mutex);
    m_found[catalog] = handedOn + slot.hits.size() + slot.counted;
    m_heldHits += slot.hits.size();
    m_slots[catalog] = std::move(slot);
    mergeReadySlots();
  }
  m_hooks.handedIn(catalog);
}

void ShelfSearch::appendToResult(std::size_t catalog, std::vector<FileHit> &hits) {
  for (FileHit &hit : hits) {
    if (m_hits == m_limit) break;
    m_ready.push_back({catalog, std::move(hit)});
    ++m_hits;
    ++m_heldHits;
  }
  std::vector<FileHit>().swap(hits);
}

void ShelfSearch::mergeReadySlots() {
  const std::size_t mergedBefore = m_merged;
  while (!m_complete && m_merged < m_slots.size() && m_slots[m_merged].state != SlotState::Waiting) {
    Slot &slot = m_slots[m_merged];
    if (slot.state == SlotState::Unreadable) m_unreadable.push_back(m_merged);
    if (slot.state == SlotState::Partly) m_partly.push_back(m_merged);
    m_heldHits -= slot.hits.size();
    appendToResult(m_merged, slot.hits);
    m_hits += std::min(slot.counted, m_limit - m_hits);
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
  m_room.notify_all();
  m_changed.notify_all();
}

ShelfSearch::Progress ShelfSearch::takeLocked(std::vector<ShelfHit> &hits) {
  m_heldHits -= m_ready.size();
  if (hits.empty())
    hits.swap(m_ready);
  else
    std::move(m_ready.begin(), m_ready.end(), std::back_inserter(hits));
  m_ready.clear();
  m_takenMerged = m_merged;
  m_room.notify_all();
  const bool finished = m_running == 0;
  // Catalogs that no worker reached leave the result open; a catalog read in part closes it.
  const bool stopped = finished && m_stop && (m_endsInStoppedSlot || (!m_complete && m_merged < m_slots.size()));
  return {m_merged, m_hits, m_unreadable.size(), m_partly.size(), finished, stopped};
}

ShelfSearch::Progress ShelfSearch::take(std::vector<ShelfHit> &hits) {
  std::lock_guard lock(m_mutex);
  return takeLocked(hits);
}

ShelfSearch::Progress ShelfSearch::awaitTake(std::vector<ShelfHit> &hits) {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [&] { return !m_ready.empty() || m_merged != m_takenMerged || m_running == 0; });
  return takeLocked(hits);
}

std::vector<std::string> ShelfSearch::unreadableCatalogs() const {
  std::lock_guard lock(m_mutex);
  std::vector<std::string> names;
  for (std::size_t catalog : m_unreadable) names.push_back(m_names[catalog]);
  return names;
}

std::vector<std::string> ShelfSearch::partlySearchedCatalogs() const {
  std::lock_guard lock(m_mutex);
  std::vector<std::string> names;
  for (std::size_t catalog : m_partly) names.push_back(m_names[catalog]);
  return names;
}

std::optional<platform::IoError> ShelfSearch::errorOf(std::size_t catalog) const {
  std::lock_guard lock(m_mutex);
  return m_slots[catalog].error;
}

}  // namespace catalog
