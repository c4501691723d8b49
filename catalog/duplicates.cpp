#include "catalog/duplicates.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <span>
#include <tuple>

#include "catalog/archive_members.h"
#include "catalog/bit_mix.h"
#include "catalog/catalog_replay.h"
#include "catalog/content_index.h"
#include "catalog/name_encoding.h"
#include "catalog/search.h"
#include "catalog/search_pattern.h"
#include "catalog/shelf.h"
#include "catalog/size_line.h"
#include "platform/file_ops.h"
#include "platform/memory.h"
#include "platform/worker_pool.h"

namespace catalog {

namespace {

// A file of the scope, as a pass meets it.
struct FileSeen {
  const CatalogRecord &record;
  std::uint64_t size;         // the full size where the side file holds it, else the low 32 bits
  const ContentSum *content;  // nullptr: no content key (another key, or no checksum)
  std::uint16_t archiveSteps = 0;  // see DuplicateCopy
};

// The parts of a file that the chosen key compares, and their hash.
class KeyMaker {
 public:
  explicit KeyMaker(const DuplicateQuery &query) : m_key(query.key), m_keyHash(query.keyHash) {}

  bool usesContent() const { return m_key == DuplicateKey::kContent; }
  bool usesName() const { return m_key != DuplicateKey::kSizeDate && !usesContent(); }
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

  // Whether the file has this key at all: under the content key, only a file with a checksum.
  bool hasKey(const FileSeen &file) const { return !usesContent() || file.content != nullptr; }

  std::uint64_t hash(const FileSeen &file) {
    return hash(file.record.name, file.size, file.record.date.view(), file.content ? &file.content->digest : nullptr);
  }

  std::uint64_t hash(std::string_view storedName, std::uint64_t size, std::string_view date,
                     const Sha256Digest *content) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    if (usesContent()) {
      // A SHA-256 is spread evenly already: its first bytes are a hash.
      std::uint64_t digest;
      std::memcpy(&digest, content->data(), sizeof digest);
      h = mixBits(h ^ digest);
    }
    if (usesName()) h = mixBits(h ^ std::hash<std::string_view>{}(foldedName(storedName, m_buffer)));
    if (usesSize()) h = mixBits(h ^ size);
    if (usesDate()) h = mixBits(h ^ std::hash<std::string_view>{}(date));
    if (m_keyHash != nullptr) h = m_keyHash(h);
    return h == 0 ? 1 : h;  // 0 marks a free slot of a hash set
  }

 private:
  DuplicateKey m_key;
  std::uint64_t (*m_keyHash)(std::uint64_t);
  std::string m_buffer;
};

// Calls `file` with every file of a catalog that the query takes in, and `folder` with each
// directory whose listing begins, and with nullptr where a listing ends. `content`, given, tells
// each file's checksum and full size. Returns false when a stop was asked for.
bool forEachFile(RecordReader &reader, const std::string &fileName, SearchPattern *pattern, std::uint64_t minSize,
                 ContentIndex *content, const std::atomic<bool> *stop,
                 const std::function<void(const CatalogRecord *directory)> &folder,
                 const std::function<void(const FileSeen &)> &file) {
  // A pass as a sink of the catalog's replay; the records come with the entries.
  class Pass final : public TreeSink {
   public:
    Pass(SearchPattern *pattern, std::uint64_t minSize, ContentIndex *content,
         const std::function<void(const CatalogRecord *)> &folder, const std::function<void(const FileSeen &)> &file)
        : m_pattern(pattern), m_minSize(minSize), m_content(content), m_folder(folder), m_file(file) {}
    void entry(const TreeEntry &entry) override {
      const CatalogRecord &record = *entry.record;
      if (record.directory) {
        if (m_content != nullptr) m_content->enter(record.name);
        return m_folder(&record);
      }
      const ContentSum *sum = m_content != nullptr ? m_content->find(record.name) : nullptr;
      const std::uint64_t size = sum != nullptr ? sum->size : sizeFromLine(record.size.view()).value_or(0);
      if (size < m_minSize) return;
      if (m_pattern != nullptr && !m_pattern->matches(record.name)) return;
      m_file({record, size, sum != nullptr && sum->readable ? sum : nullptr});
    }
    void endListing() override {
      if (m_content != nullptr) m_content->leave();
      m_folder(nullptr);
    }

   private:
    SearchPattern *m_pattern;
    std::uint64_t m_minSize;
    ContentIndex *m_content;
    const std::function<void(const CatalogRecord *)> &m_folder;
    const std::function<void(const FileSeen &)> &m_file;
  } pass(pattern, minSize, content, folder, file);
  ReplayOptions options;
  options.paths = false;
  options.keepGoing = [stop] { return stop == nullptr || !*stop; };
  return replayCatalogInto(reader, fileName, pass, options) != ReplayEnd::kStopped;
}

// The members of a catalog's archives as forEachFile gives files: each in the folders of its
// listing ("SW\pack.zip!\docs\"), entered and left as the listings change.
bool forEachMember(const std::string &catalogName, SearchPattern *pattern, std::uint64_t minSize,
                   const std::atomic<bool> *stop, const std::function<void(const CatalogRecord *directory)> &folder,
                   const std::function<void(const FileSeen &)> &file) {
  std::vector<std::string> open;  // the steps of the listing entered
  std::vector<std::string_view> steps;
  CatalogRecord record;
  forEachArchiveMember(catalogName, [&](const TreeEntry &entry, std::string_view archive) {
    if (stop != nullptr && *stop) return false;
    if (entry.directory) return true;
    const std::uint64_t size = sizeFromLine(entry.sizeLine).value_or(0);
    if (size < minSize || (pattern != nullptr && !pattern->matches(entry.name))) return true;
    steps.clear();
    for (std::size_t at = 0, end; (end = entry.parentPath.find('\\', at)) != std::string_view::npos; at = end + 1)
      steps.push_back(entry.parentPath.substr(at, end - at));
    std::size_t same = 0;
    while (same < open.size() && same < steps.size() && open[same] == steps[same]) ++same;
    for (; open.size() > same; open.pop_back()) folder(nullptr);
    for (; open.size() < steps.size(); open.emplace_back(steps[open.size()])) {
      record.name = steps[open.size()];
      folder(&record);
    }
    record = CatalogRecord();
    record.name = entry.name;
    record.size = entry.sizeLine;
    record.date = entry.date;
    record.attr = entry.attr;
    const auto archiveSteps = std::uint16_t(std::count(archive.begin(), archive.end(), '\\') + 1);
    file({record, size, nullptr, archiveSteps});
    return true;
  });
  for (; !open.empty(); open.pop_back()) folder(nullptr);
  return stop == nullptr || !*stop;
}

// The folders of one catalog that hold copies, each by its parent and its own name, so that
// their memory grows with the catalog, not with the square of its depth. A folder is kept only
// once a copy is found in it (with the folders above it).
class FolderTree {
 public:
  FolderTree(std::vector<DuplicateFolder> &folders, std::string &names) : m_folders(folders), m_names(names) {
    m_folders.push_back({kNoFolder, 0, 0});  // the root's listing
  }

  void enter(std::string_view name) { m_open.push_back({std::string(name), kNoFolder}); }
  void leave() {
    if (!m_open.empty()) m_open.pop_back();
  }

  // The index of the folder being read, kept from here on.
  std::uint32_t current() {
    std::size_t kept = m_open.size();
    while (kept > 0 && m_open[kept - 1].folder == kNoFolder) --kept;
    std::uint32_t parent = kept == 0 ? 0 : m_open[kept - 1].folder;
    for (; kept < m_open.size(); ++kept) {
      m_folders.push_back({parent, std::uint32_t(m_names.size()), std::uint32_t(m_open[kept].name.size())});
      m_names.append(m_open[kept].name);
      parent = m_open[kept].folder = std::uint32_t(m_folders.size() - 1);
    }
    return parent;
  }

 private:
  struct Open {
    std::string name;
    std::uint32_t folder;  // kNoFolder until kept
  };
  std::vector<DuplicateFolder> &m_folders;
  std::string &m_names;
  std::vector<Open> m_open;  // the folders entered and not left, the root's listing not among them
};

struct FirstPass {
  std::vector<std::uint64_t> hashes;  // sorted, one per file
  CatalogCoverage coverage;
  bool read = false;
};

struct SecondPass {
  std::vector<DuplicateFolder> folders;
  std::string folderNames;
  std::string names;  // the copies' names end to end: one buffer, not a string a copy
  std::vector<DuplicateCopy> copies;
  std::vector<std::uint64_t> hashes;  // beside copies; 0 for a copy without a key
  std::vector<Sha256Digest> digests;  // beside copies, under the content key
  bool read = false;
};

// A set of hashes that is asked once per file of the scope: open addressing in one array at most
// half full, so that a lookup is a probe or two. Hashes are never 0, which marks a free slot.
class HashSet {
 public:
  HashSet() = default;
  explicit HashSet(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    m_slots.assign(size, 0);
  }
  void insert(std::uint64_t hash) {
    std::size_t at = slotOf(hash);
    while (m_slots[at] != 0 && m_slots[at] != hash) at = (at + 1) & (m_slots.size() - 1);
    m_slots[at] = hash;
  }
  bool contains(std::uint64_t hash) const {
    if (m_slots.empty()) return false;
    for (std::size_t at = slotOf(hash);; at = (at + 1) & (m_slots.size() - 1)) {
      if (m_slots[at] == hash) return true;
      if (m_slots[at] == 0) return false;
    }
  }

 private:
  std::size_t slotOf(std::uint64_t hash) const { return std::size_t(hash) & (m_slots.size() - 1); }
  std::vector<std::uint64_t> m_slots;
};

// Most freeable bytes first; groups that free as much keep the order of their first copies.
void sortByFreeableBytes(std::vector<DuplicateGroup> &groups) {
  std::vector<std::pair<std::uint64_t, std::uint32_t>> order;
  order.reserve(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) order.emplace_back(~groups[g].freeable(), std::uint32_t(g));
  std::sort(order.begin(), order.end());
  std::vector<DuplicateGroup> sorted;
  sorted.reserve(groups.size());
  for (const auto &entry : order) sorted.push_back(std::move(groups[entry.second]));
  groups.swap(sorted);
}

// A collected copy by its hash: sorted, the copies of one hash follow each other in catalog and
// record order.
struct CopyPlace {
  std::uint64_t hash;
  std::uint32_t catalog, index;
  friend bool operator<(const CopyPlace &a, const CopyPlace &b) {
    return std::tie(a.hash, a.catalog, a.index) < std::tie(b.hash, b.catalog, b.index);
  }
};

// Groups the runs of one hash of a part of the copies, and counts what they tell of each catalog.
class RunGrouper {
 public:
  RunGrouper(const DuplicateQuery &query, const std::vector<SecondPass> &passes)
      : m_betweenCatalogsOnly(query.betweenCatalogsOnly),
        m_listed(query.listOnlyHereOf),
        m_keys(query),
        m_passes(passes),
        m_elsewhere(passes.size()) {}

  // The copies of one hash, as groups of one key each: as a rule they all have the same key; a
  // clash of hashes splits them.
  void groupRun(std::vector<DuplicateCopy *> &run) {
    while (!run.empty()) {
      const DuplicateCopy &first = *run.front();
      const std::string_view firstName = m_keys.foldedName(nameOf(first), m_firstName);
      m_group.clear();
      std::vector<DuplicateCopy *> others;
      for (DuplicateCopy *copy : run) {
        if (copy == run.front() || sameKey(first, firstName, *copy))
          m_group.push_back(copy);
        else
          others.push_back(copy);
      }
      addGroup();
      run.swap(others);
    }
  }

  // The copies of this part's groups go into `pool` from `base` on; adds the groups, which point
  // there, and the counts to `result`. Returns the files in groups of any kind.
  // The listed catalog's copies found on another catalog too go to `elsewhere`.
  std::uint64_t mergeInto(DuplicateResult &result, std::vector<const DuplicateCopy *> &pool,
                          std::vector<const DuplicateCopy *> &elsewhere) {
    elsewhere.insert(elsewhere.end(), m_listedElsewhere.begin(), m_listedElsewhere.end());
    for (std::size_t c = 0; c < m_elsewhere.size(); ++c) {
      result.catalogs[c].filesElsewhere += m_elsewhere[c].filesElsewhere;
      result.catalogs[c].bytesElsewhere += m_elsewhere[c].bytesElsewhere;
    }
    const std::size_t base = pool.size();
    pool.insert(pool.end(), m_copies.begin(), m_copies.end());
    for (const auto &[from, count] : m_ranges) {
      DuplicateGroup group;
      group.copies = std::span<const DuplicateCopy *const>(pool.data() + base + from, count);
      result.copies += count;
      result.freeableBytes += group.freeable();
      result.groups.push_back(group);
    }
    return m_filesInGroups;
  }

  std::size_t copiesKept() const { return m_copies.size(); }

 private:
  bool sameKey(const DuplicateCopy &first, std::string_view firstName, const DuplicateCopy &copy) {
    if (m_keys.usesSize() && first.size != copy.size) return false;
    if (m_keys.usesContent() && digestOf(first) != digestOf(copy)) return false;
    if (m_keys.usesDate() && first.date.view() != copy.date.view()) return false;
    return !m_keys.usesName() || m_keys.foldedName(nameOf(copy), m_otherName) == firstName;
  }

  std::string_view nameOf(const DuplicateCopy &copy) const {
    return std::string_view(m_passes[copy.catalog].names).substr(copy.nameAt, copy.nameLength);
  }
  const Sha256Digest &digestOf(const DuplicateCopy &copy) const {
    const SecondPass &pass = m_passes[copy.catalog];
    return pass.digests[std::size_t(&copy - pass.copies.data())];
  }

  void addGroup() {
    if (m_group.size() < 2) return;
    m_filesInGroups += m_group.size();
    const bool onSeveral = std::any_of(m_group.begin(), m_group.end(), [&](const DuplicateCopy *copy) {
      return copy->catalog != m_group.front()->catalog;
    });
    if (onSeveral) {
      for (const DuplicateCopy *copy : m_group) {
        m_elsewhere[copy->catalog].filesElsewhere += 1;
        m_elsewhere[copy->catalog].bytesElsewhere += copy->size;
        if (copy->catalog == m_listed) m_listedElsewhere.push_back(copy);
      }
    }
    if (!onSeveral && m_betweenCatalogsOnly) return;
    m_ranges.emplace_back(m_copies.size(), m_group.size());
    m_copies.insert(m_copies.end(), m_group.begin(), m_group.end());
  }

  bool m_betweenCatalogsOnly;
  std::uint32_t m_listed;
  std::vector<const DuplicateCopy *> m_listedElsewhere;
  KeyMaker m_keys;
  const std::vector<SecondPass> &m_passes;
  std::string m_firstName, m_otherName;
  std::vector<CatalogCoverage> m_elsewhere;
  std::vector<const DuplicateCopy *> m_group;                 // the group being formed
  std::vector<const DuplicateCopy *> m_copies;                // the copies of this part's groups, group after group
  std::vector<std::pair<std::size_t, std::size_t>> m_ranges;  // each group: its first copy, its count
  std::uint64_t m_filesInGroups = 0;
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
    platform::forEachIndex(m_names.size(), m_workers, [this](std::size_t c) { count(c); });
    findRepeatedHashes();
    // The first pass's hashes, freed on many threads, go back before the second pass takes its own.
    platform::returnFreeMemory();
    platform::forEachIndex(m_names.size(), m_workers, [this](std::size_t c) { collect(c); });
    return group();
  }

 private:
  const std::atomic<bool> *stopFlag() const { return m_progress ? &m_progress->stop : nullptr; }
  bool stopped() const { return m_progress != nullptr && m_progress->stop; }
  void oneReadDone() {
    if (m_progress == nullptr) return;
    ++m_progress->readsDone;
    if (m_progress->readDone) m_progress->readDone();
  }

  std::optional<SearchPattern> pattern() const {
    if (m_query.pattern.empty()) return std::nullopt;
    return std::optional<SearchPattern>(std::in_place, m_query.pattern);
  }

  // The checksums of catalog c, or nullopt with the reason in `coverage`.
  // The index is the worker's own, kept from catalog to catalog.
  ContentIndex *checksumsOf(std::size_t c, CatalogCoverage &coverage) const {
    thread_local ContentIndex index;
    try {
      index.read(m_names[c]);
      return &index;
    } catch (const ChecksumFileError &e) {
      coverage.notCompared = e.what();
    } catch (const platform::IoError &e) {
      coverage.notCompared = notComparedBecause(e);
    }
    return nullptr;
  }

  static std::string notComparedBecause(const platform::IoError &e) {
    if (e.code() == platform::kFileNotFound) return "nemá kontrolní součty";
    return std::string("soubor kontrolních součtů nelze přečíst (") + e.what() + ")";
  }

  // Under the content key the first pass reads the side file alone: each checksum of the scope
  // gives its hash. What each catalog holds is counted by the second pass, which meets every
  // file, those without a checksum too.
  void countContent(std::size_t c) {
    FirstPass &pass = m_first[c];
    KeyMaker keys(m_query);
    std::optional<SearchPattern> names = pattern();
    std::string buffer;
    try {
      forEachChecksumIn(checksumFileFor(m_names[c]), [&](const ChecksumEntry &e) {
        if (!e.readable || e.size < m_query.minSize) return;
        if (names && !names->matches(ContentIndex::storedForm(e.path.substr(e.path.rfind('/') + 1), buffer))) return;
        pass.hashes.push_back(keys.hash({}, e.size, {}, &e.digest));
      });
      pass.read = !stopped();
    } catch (const ChecksumFileError &e) {
      pass = {};
      pass.coverage.notCompared = e.what();
    } catch (const platform::IoError &e) {
      pass = {};
      // No checksums and no catalog either: the catalog cannot be read, as under any key.
      if (e.code() == platform::kFileNotFound && !platform::nameIsTaken(catalogFileName(m_names[c])))
        pass.coverage.unreadable = true;
      else
        pass.coverage.notCompared = notComparedBecause(e);
    }
  }

  void count(std::size_t c) {
    FirstPass &pass = m_first[c];
    if (stopped()) return;
    RecordReader reader;
    KeyMaker keys(m_query);
    if (keys.usesContent()) {
      countContent(c);
    } else
      try {
        std::optional<SearchPattern> names = pattern();
        const std::function<void(const FileSeen &)> countFile = [&](const FileSeen &file) {
          if (keys.hasKey(file)) pass.hashes.push_back(keys.hash(file));
          ++pass.coverage.files;
          pass.coverage.bytes += file.size;
        };
        pass.read = forEachFile(
            reader, catalogFileName(m_names[c]), names ? &*names : nullptr, m_query.minSize, nullptr, stopFlag(),
            [](const CatalogRecord *) {}, countFile);
        if (pass.read && m_query.archives)
          pass.read = forEachMember(
              m_names[c], names ? &*names : nullptr, m_query.minSize, stopFlag(), [](const CatalogRecord *) {},
              countFile);
      } catch (...) {
        pass = {};
        pass.coverage.unreadable = true;
      }
    std::sort(pass.hashes.begin(), pass.hashes.end());
    pass.hashes.shrink_to_fit();
    oneReadDone();
  }

  // The hashes that more than one file of the scope has: only those files are collected. Each
  // catalog's hashes are sorted already; they are parted by their top bits, and each part is
  // gathered and sorted on a worker.
  void findRepeatedHashes() {
    constexpr int kPartBits = 8;
    constexpr std::size_t kParts = std::size_t(1) << kPartBits;
    std::vector<std::vector<std::uint64_t>> repeatedByPart(kParts);
    platform::forEachIndex(kParts, m_workers, [&](std::size_t part) {
      const std::uint64_t low = std::uint64_t(part) << (64 - kPartBits);
      std::vector<std::uint64_t> all;
      for (const FirstPass &pass : m_first) {
        const auto from = std::lower_bound(pass.hashes.begin(), pass.hashes.end(), low);
        auto to = from;
        while (to != pass.hashes.end() && (*to >> (64 - kPartBits)) == part) ++to;
        all.insert(all.end(), from, to);
      }
      std::sort(all.begin(), all.end());
      for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        if (all[i] != all[i + 1]) continue;
        repeatedByPart[part].push_back(all[i]);
        while (i + 1 < all.size() && all[i + 1] == all[i]) ++i;
      }
    });
    for (FirstPass &pass : m_first) std::vector<std::uint64_t>().swap(pass.hashes);
    std::size_t count = 0;
    for (const std::vector<std::uint64_t> &part : repeatedByPart) count += part.size();
    m_repeated = HashSet(count);
    for (const std::vector<std::uint64_t> &part : repeatedByPart)
      for (const std::uint64_t hash : part) m_repeated.insert(hash);
  }

  bool repeated(std::uint64_t hash) const { return m_repeated.contains(hash); }

  void collect(std::size_t c) {
    SecondPass &pass = m_second[c];
    if (!m_first[c].read || stopped()) return;
    RecordReader reader;
    KeyMaker keys(m_query);
    std::optional<SearchPattern> names = pattern();
    const bool listed = c == m_query.listOnlyHereOf;
    ContentIndex *content = nullptr;
    try {
      if (keys.usesContent() && !(content = checksumsOf(c, m_first[c].coverage))) throw std::runtime_error("");
      FolderTree folders(pass.folders, pass.folderNames);
      const std::function<void(const CatalogRecord *)> folder = [&](const CatalogRecord *directory) {
        if (directory != nullptr)
          folders.enter(directory->name);
        else
          folders.leave();
      };
      const std::function<void(const FileSeen &)> collectFile = [&](const FileSeen &file) {
        if (content) {
          ++m_first[c].coverage.files;
          m_first[c].coverage.bytes += file.size;
        }
        // A file whose key no other file has is kept only where its catalog's lone files are
        // listed, and then without its hash: it takes part in no group.
        std::uint64_t hash = keys.hasKey(file) ? keys.hash(file) : 0;
        if (hash != 0 && !repeated(hash)) hash = 0;
        if (hash == 0 && !listed) return;
        // Names are kept to 64 KiB by the reader.
        pass.copies.push_back({std::uint32_t(c), folders.current(), std::uint32_t(pass.names.size()),
                               std::uint16_t(std::min<std::size_t>(file.record.name.size(), UINT16_MAX)), file.size,
                               file.record.date, file.record.attr, file.archiveSteps});
        pass.names.append(file.record.name.substr(0, UINT16_MAX));
        pass.hashes.push_back(hash);
        if (content) pass.digests.push_back(file.content != nullptr ? file.content->digest : Sha256Digest{});
      };
      pass.read = forEachFile(reader, catalogFileName(m_names[c]), names ? &*names : nullptr, m_query.minSize, content,
                              stopFlag(), folder, collectFile);
      if (pass.read && m_query.archives && !content)
        pass.read =
            forEachMember(m_names[c], names ? &*names : nullptr, m_query.minSize, stopFlag(), folder, collectFile);
    } catch (...) {
      // Checksums gone since the first pass leave the catalog not compared, not unreadable.
      CatalogCoverage &coverage = m_first[c].coverage;
      coverage = {coverage.notCompared.empty(), coverage.notCompared};
      pass = {};
    }
    // Thousands of catalogs are held at once: none keeps room it does not use.
    pass.copies.shrink_to_fit();
    pass.digests.shrink_to_fit();
    pass.hashes.shrink_to_fit();
    pass.names.shrink_to_fit();
    pass.folders.shrink_to_fit();
    pass.folderNames.shrink_to_fit();
    oneReadDone();
  }

  DuplicateResult group() {
    DuplicateResult result;
    result.stopped = stopped();
    result.key = m_query.key;
    for (auto &pass : m_first) result.catalogs.push_back(pass.coverage);
    // Every collected copy by its hash, and within one hash in catalog and record order.
    std::vector<CopyPlace> order;
    for (std::uint32_t c = 0; c < m_second.size(); ++c)
      for (std::uint32_t i = 0; i < m_second[c].copies.size(); ++i)
        if (m_second[c].hashes[i] != 0) order.push_back({m_second[c].hashes[i], c, i});
    for (SecondPass &pass : m_second) std::vector<std::uint64_t>().swap(pass.hashes);
    std::sort(order.begin(), order.end());
    // The runs of one hash are grouped in parts, on workers; the parts follow each other in the
    // order of the hashes, so the result does not depend on how many there are.
    const std::vector<std::size_t> cuts = partCuts(order);
    std::vector<RunGrouper> parts;
    for (std::size_t p = 0; p + 1 < cuts.size(); ++p) parts.emplace_back(m_query, m_second);
    platform::forEachIndex(parts.size(), m_workers, [&](std::size_t p) {
      for (std::size_t from = cuts[p]; from < cuts[p + 1];) {
        std::size_t to = from + 1;
        while (to < cuts[p + 1] && order[to].hash == order[from].hash) ++to;
        std::vector<DuplicateCopy *> run;
        run.reserve(to - from);
        for (std::size_t i = from; i < to; ++i) run.push_back(&m_second[order[i].catalog].copies[order[i].index]);
        parts[p].groupRun(run);
        from = to;
      }
    });
    std::uint64_t filesInGroups = 0;
    std::size_t kept = 0;
    for (const RunGrouper &part : parts) kept += part.copiesKept();
    result.groupCopies.reserve(kept);              // never grows after: the groups point into it
    std::vector<const DuplicateCopy *> elsewhere;  // of the catalog whose lone files are listed
    for (RunGrouper &part : parts) filesInGroups += part.mergeInto(result, result.groupCopies, elsewhere);
    // What only sorted the copies goes before the groups are ordered.
    std::vector<CopyPlace>().swap(order);
    sortByFreeableBytes(result.groups);
    std::uint64_t files = 0;
    for (const CatalogCoverage &coverage : result.catalogs) files += coverage.files;
    result.filesOnce = files - filesInGroups;
    // Moved, not copied: the groups' pointers stay valid.
    for (SecondPass &pass : m_second) {
      result.folders.push_back(std::move(pass.folders));
      result.folderNames.push_back(std::move(pass.folderNames));
      result.names.push_back(std::move(pass.names));
      result.collected.push_back(std::move(pass.copies));
    }
    if (m_query.listOnlyHereOf < result.collected.size()) listOnlyHere(result, elsewhere);
    return result;
  }

  // The listed catalog's copies that no group on several catalogs holds, in its order.
  void listOnlyHere(DuplicateResult &result, std::vector<const DuplicateCopy *> &elsewhere) const {
    std::sort(elsewhere.begin(), elsewhere.end());
    for (const DuplicateCopy &copy : result.collected[m_query.listOnlyHereOf])
      if (!std::binary_search(elsewhere.begin(), elsewhere.end(), &copy)) result.onlyHere.push_back(&copy);
  }

  // Where the sorted copies are cut into parts: never inside a run of one hash.
  std::vector<std::size_t> partCuts(const std::vector<CopyPlace> &order) const {
    const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(64, order.size() / 4096));
    std::vector<std::size_t> cuts = {0};
    for (std::size_t p = 1; p < parts; ++p) {
      std::size_t at = std::max(cuts.back(), order.size() * p / parts);
      while (at > cuts.back() && at < order.size() && order[at].hash == order[at - 1].hash) ++at;
      cuts.push_back(at);
    }
    cuts.push_back(order.size());
    return cuts;
  }

  const std::vector<std::string> &m_names;
  const DuplicateQuery &m_query;
  DuplicateProgress *m_progress;
  unsigned m_workers;
  std::vector<FirstPass> m_first;
  std::vector<SecondPass> m_second;
  HashSet m_repeated;
};

}  // namespace

std::string DuplicateResult::folderOf(const DuplicateCopy &copy) const {
  const std::vector<DuplicateFolder> &tree = folders[copy.catalog];
  std::vector<const DuplicateFolder *> chain;
  for (std::uint32_t f = copy.folder; f != kNoFolder && f != 0; f = tree[f].parent) chain.push_back(&tree[f]);
  std::string path;
  for (auto folder = chain.rbegin(); folder != chain.rend(); ++folder)
    path.append(folderNames[copy.catalog], (*folder)->nameAt, (*folder)->nameLength).push_back('\\');
  return path;
}

std::vector<std::size_t> DuplicateResult::unreadableCatalogs() const {
  std::vector<std::size_t> found;
  for (std::size_t c = 0; c < catalogs.size(); ++c)
    if (catalogs[c].unreadable) found.push_back(c);
  return found;
}

std::vector<std::size_t> DuplicateResult::catalogsNotCompared() const {
  std::vector<std::size_t> found;
  for (std::size_t c = 0; c < catalogs.size(); ++c)
    if (!catalogs[c].notCompared.empty()) found.push_back(c);
  return found;
}

std::vector<std::size_t> DuplicateResult::safestToLoseFirst() const {
  std::vector<std::size_t> order(catalogs.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    const CatalogCoverage &x = catalogs[a], &y = catalogs[b];
    if (x.unreadable != y.unreadable) return y.unreadable;
    if (x.notCompared.empty() != y.notCompared.empty()) return x.notCompared.empty();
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
