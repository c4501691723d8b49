#include "catalog/duplicates.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <thread>

#include "catalog/name_encoding.h"
#include "catalog/record_reader.h"
#include "catalog/search.h"
#include "catalog/search_pattern.h"
#include "catalog/shelf.h"
#include "catalog/size_line.h"

namespace catalog {

namespace {

// A file of the scope, as a pass meets it.
struct FileSeen {
  const CatalogRecord &record;
  std::uint32_t size;
};

std::uint64_t mix(std::uint64_t h) {  // splitmix64's finaliser: every input bit reaches every output bit
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebULL;
  return h ^ (h >> 31);
}

// The parts of a file that the chosen key compares, and their hash.
class KeyMaker {
 public:
  explicit KeyMaker(DuplicateKey key) : m_key(key) {}

  bool usesName() const { return m_key != DuplicateKey::kSizeDate; }
  bool usesSize() const { return m_key != DuplicateKey::kName; }
  bool usesDate() const { return m_key == DuplicateKey::kNameSizeDate || m_key == DuplicateKey::kSizeDate; }

  // The name as the search compares it: a–z case folded, in UTF-8 whatever the catalog's bytes.
  std::string_view foldedName(std::string_view stored, std::string &buffer) const {
    if (encodingOf(stored) == NameEncoding::kWindows1250) {
      buffer = UpperStr(displayUtf8(stored));
      return buffer;
    }
    return UpperStr(stored, buffer);
  }

  std::uint64_t hash(std::string_view storedName, std::uint32_t size, std::string_view date) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    if (usesName()) h = mix(h ^ std::hash<std::string_view>{}(foldedName(storedName, m_buffer)));
    if (usesSize()) h = mix(h ^ size);
    if (usesDate()) h = mix(h ^ std::hash<std::string_view>{}(date));
    return h;
  }

 private:
  DuplicateKey m_key;
  std::string m_buffer;
};

// Calls `file` with every file of a catalog that the query takes in, and `folder` whenever the
// folder of the next records changes. Returns false when a stop was asked for.
bool forEachFile(RecordReader &reader, const std::string &fileName, SearchPattern *pattern, std::uint32_t minSize,
                 const std::atomic<bool> *stop, const std::function<void(const std::string &)> &folder,
                 const std::function<void(const FileSeen &)> &file) {
  constexpr int kRecordsPerCheck = 4096;
  reader.open(fileName);
  std::string path;
  folder(path);
  CatalogRecord record;
  for (int sinceCheck = 0; reader.next(record);) {
    if (++sinceCheck == kRecordsPerCheck) {
      sinceCheck = 0;
      if (stop != nullptr && *stop) return false;
    }
    if (record.end) {
      CutLastDir(path);
      folder(path);
      continue;
    }
    if (record.directory) {
      path.append(record.name).push_back('\\');
      folder(path);
      continue;
    }
    const std::uint32_t size = sizeFromLine(record.size.view()).value_or(0);
    if (size < minSize) continue;
    if (pattern != nullptr && !pattern->matches(record.name)) continue;
    file({record, size});
  }
  return true;
}

// Runs `job` for every index below `count` on worker threads; each index once.
void forEachIndexInParallel(std::size_t count, unsigned workers, const std::function<void(std::size_t)> &job) {
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
  workers = unsigned(std::min<std::size_t>(workers, count));
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < workers; ++i)
    threads.emplace_back([&] {
      for (std::size_t index; (index = next++) < count;) job(index);
    });
  for (std::thread &thread : threads) thread.join();
}

struct FirstPass {
  std::vector<std::uint64_t> hashes;  // sorted, one per file
  CatalogCoverage coverage;
  bool read = false;
};

struct SecondPass {
  std::vector<std::string> folders;
  std::vector<DuplicateCopy> copies;
  std::vector<std::uint64_t> hashes;  // beside copies
  bool read = false;
};

class DuplicateRun {
 public:
  DuplicateRun(const std::vector<std::string> &names, const DuplicateQuery &query, DuplicateProgress *progress,
               unsigned workers)
      : m_names(names),
        m_query(query),
        m_progress(progress),
        m_workers(workers),
        m_first(names.size()),
        m_second(names.size()) {}

  DuplicateResult run() {
    forEachIndexInParallel(m_names.size(), m_workers, [this](std::size_t c) { count(c); });
    findRepeatedHashes();
    forEachIndexInParallel(m_names.size(), m_workers, [this](std::size_t c) { collect(c); });
    return group();
  }

 private:
  const std::atomic<bool> *stopFlag() const { return m_progress ? &m_progress->stop : nullptr; }
  bool stopped() const { return m_progress != nullptr && m_progress->stop; }
  void oneReadDone() {
    if (m_progress) ++m_progress->readsDone;
  }

  std::optional<SearchPattern> pattern() const {
    if (m_query.pattern.empty()) return std::nullopt;
    return std::optional<SearchPattern>(std::in_place, m_query.pattern);
  }

  void count(std::size_t c) {
    FirstPass &pass = m_first[c];
    if (stopped()) return;
    RecordReader reader;
    KeyMaker keys(m_query.key);
    std::optional<SearchPattern> names = pattern();
    try {
      pass.read = forEachFile(
          reader, catalogFileName(m_names[c]), names ? &*names : nullptr, m_query.minSize, stopFlag(),
          [](const std::string &) {},
          [&](const FileSeen &file) {
            pass.hashes.push_back(keys.hash(file.record.name, file.size, file.record.date.view()));
            ++pass.coverage.files;
            pass.coverage.bytes += file.size;
          });
    } catch (...) {
      pass = {};
      pass.coverage.unreadable = true;
    }
    std::sort(pass.hashes.begin(), pass.hashes.end());
    oneReadDone();
  }

  // The hashes that more than one file of the scope has: only those files are collected.
  void findRepeatedHashes() {
    std::vector<std::uint64_t> all;
    std::size_t total = 0;
    for (const FirstPass &pass : m_first) total += pass.hashes.size();
    all.reserve(total);
    for (FirstPass &pass : m_first) {
      all.insert(all.end(), pass.hashes.begin(), pass.hashes.end());
      std::vector<std::uint64_t>().swap(pass.hashes);
    }
    std::sort(all.begin(), all.end());
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
      if (all[i] != all[i + 1]) continue;
      m_repeated.push_back(all[i]);
      while (i + 1 < all.size() && all[i + 1] == all[i]) ++i;
    }
  }

  bool repeated(std::uint64_t hash) const { return std::binary_search(m_repeated.begin(), m_repeated.end(), hash); }

  void collect(std::size_t c) {
    SecondPass &pass = m_second[c];
    if (!m_first[c].read || stopped()) return;
    RecordReader reader;
    KeyMaker keys(m_query.key);
    std::optional<SearchPattern> names = pattern();
    std::uint32_t folder = 0;
    try {
      pass.read = forEachFile(
          reader, catalogFileName(m_names[c]), names ? &*names : nullptr, m_query.minSize, stopFlag(),
          [&](const std::string &path) {
            if (pass.folders.empty() || pass.folders.back() != path) pass.folders.push_back(path);
            folder = std::uint32_t(pass.folders.size() - 1);
          },
          [&](const FileSeen &file) {
            const std::uint64_t hash = keys.hash(file.record.name, file.size, file.record.date.view());
            if (!repeated(hash)) return;
            pass.copies.push_back({std::uint32_t(c), folder, std::string(file.record.name), file.size, file.record.date,
                                   file.record.attr});
            pass.hashes.push_back(hash);
          });
    } catch (...) {
      m_first[c].coverage.unreadable = true;
      pass = {};
    }
    oneReadDone();
  }

  // Whether two copies have the same key, beyond the hash.
  bool sameKey(const DuplicateCopy &a, const DuplicateCopy &b, KeyMaker &keys, std::string &bufferA,
               std::string &bufferB) const {
    if (keys.usesSize() && a.size != b.size) return false;
    if (keys.usesDate() && a.date.view() != b.date.view()) return false;
    return !keys.usesName() || keys.foldedName(a.name, bufferA) == keys.foldedName(b.name, bufferB);
  }

  DuplicateResult group() {
    DuplicateResult result;
    result.stopped = stopped();
    // Every collected copy in catalog and record order, then runs of one hash in that order.
    std::vector<std::pair<std::uint64_t, DuplicateCopy *>> order;
    for (SecondPass &pass : m_second)
      for (std::size_t i = 0; i < pass.copies.size(); ++i) order.emplace_back(pass.hashes[i], &pass.copies[i]);
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &pass : m_first) result.catalogs.push_back(pass.coverage);
    KeyMaker keys(m_query.key);
    std::string bufferA, bufferB;
    std::uint64_t filesInGroups = 0;
    for (std::size_t from = 0; from < order.size();) {
      std::size_t to = from;
      while (to < order.size() && order[to].first == order[from].first) ++to;
      // Within one hash, the copies of each key in turn: a clash of hashes splits here.
      std::vector<bool> taken(to - from, false);
      for (std::size_t i = from; i < to; ++i) {
        if (taken[i - from]) continue;
        DuplicateGroup group;
        for (std::size_t j = i; j < to; ++j) {
          if (taken[j - from]) continue;
          if (!group.copies.empty() && !sameKey(group.copies.front(), *order[j].second, keys, bufferA, bufferB))
            continue;
          taken[j - from] = true;
          group.copies.push_back(std::move(*order[j].second));
        }
        addGroup(std::move(group), result, filesInGroups);
      }
      from = to;
    }
    std::stable_sort(result.groups.begin(), result.groups.end(),
                     [](const DuplicateGroup &a, const DuplicateGroup &b) { return a.freeable() > b.freeable(); });
    std::uint64_t files = 0;
    for (const CatalogCoverage &coverage : result.catalogs) files += coverage.files;
    result.filesOnce = files - filesInGroups;
    for (SecondPass &pass : m_second) result.folders.push_back(std::move(pass.folders));
    return result;
  }

  void addGroup(DuplicateGroup group, DuplicateResult &result, std::uint64_t &filesInGroups) const {
    if (group.copies.size() < 2) return;
    filesInGroups += group.copies.size();
    const bool onSeveral = std::any_of(group.copies.begin(), group.copies.end(), [&](const DuplicateCopy &copy) {
      return copy.catalog != group.copies.front().catalog;
    });
    if (onSeveral) {
      for (const DuplicateCopy &copy : group.copies) {
        result.catalogs[copy.catalog].filesElsewhere += 1;
        result.catalogs[copy.catalog].bytesElsewhere += copy.size;
      }
    }
    if (!onSeveral && m_query.betweenCatalogsOnly) return;
    result.copies += group.copies.size();
    result.freeableBytes += group.freeable();
    result.groups.push_back(std::move(group));
  }

  const std::vector<std::string> &m_names;
  const DuplicateQuery &m_query;
  DuplicateProgress *m_progress;
  unsigned m_workers;
  std::vector<FirstPass> m_first;
  std::vector<SecondPass> m_second;
  std::vector<std::uint64_t> m_repeated;  // sorted
};

}  // namespace

std::vector<std::size_t> DuplicateResult::unreadableCatalogs() const {
  std::vector<std::size_t> found;
  for (std::size_t c = 0; c < catalogs.size(); ++c)
    if (catalogs[c].unreadable) found.push_back(c);
  return found;
}

std::vector<std::size_t> DuplicateResult::safestToLoseFirst() const {
  std::vector<std::size_t> order(catalogs.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    const CatalogCoverage &x = catalogs[a], &y = catalogs[b];
    if (x.unreadable != y.unreadable) return y.unreadable;
    if ((x.filesOnlyHere() == 0) != (y.filesOnlyHere() == 0)) return x.filesOnlyHere() == 0;
    return x.bytesOnlyHere() < y.bytesOnlyHere();
  });
  return order;
}

DuplicateResult findDuplicates(const std::vector<std::string> &catalogNames, const DuplicateQuery &query,
                               DuplicateProgress *progress, unsigned workers) {
  return DuplicateRun(catalogNames, query, progress, workers).run();
}

}  // namespace catalog
