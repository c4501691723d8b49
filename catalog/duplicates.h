// Files that sit on more than one disc, found from the catalogs alone.
#pragma once

#include <atomic>
#include <functional>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/duplicate_keys.h"
#include "catalog/records.h"

namespace catalog {

inline constexpr std::uint32_t kNoCatalog = UINT32_MAX;

struct DuplicateQuery {
  DuplicateKey key = DuplicateKey::kNameSize;
  // Smaller files are left out. Sizes are the low 32 bits, but under the content key the full
  // sizes of the side file.
  std::uint64_t minSize = 1u << 20;
  std::string pattern;               // a typed star pattern the names must match; empty: every name
  bool betweenCatalogsOnly = true;   // a group needs copies in two catalogs at least
  // The members of the catalogs' archives count as files, in folders "ARCHIV.zip!" below their
  // archives. Not under the content key: members have no checksums.
  bool archives = false;
  // The catalog (an index into the searched ones) whose files without a copy on another catalog
  // the result lists in onlyHere; kNoCatalog: none.
  std::uint32_t listOnlyHereOf = kNoCatalog;
  // Stands in for each key's 64-bit hash when given, so that a test can make keys clash: files
  // group by their keys whatever their hashes. nullptr: the hash as computed.
  std::uint64_t (*keyHash)(std::uint64_t hash) = nullptr;
};

struct DuplicateCopy {
  std::uint32_t catalog = 0;  // index into the searched catalogs
  std::uint32_t folder = 0;   // index into that catalog's folders (see DuplicateResult)
  std::uint32_t nameAt = 0;   // where the name lies in that catalog's name bytes
  std::uint16_t nameLength = 0;
  std::uint64_t size = 0;  // the size line read as an unsigned 32-bit number, or the full size
  FixedText<19> date;
  FixedText<5> attr;
  // A member of an archive: how many of its folders lead to the archive's own ("SW", "pack.zip!"
  // make 2). 0 for the catalog's own files.
  std::uint16_t archiveSteps = 0;
};

// A folder of a catalog that holds copies: its parent's index in that catalog's folders (0 is
// the root's listing, whose parent is kNoFolder) and its name in that catalog's folder names.
inline constexpr std::uint32_t kNoFolder = UINT32_MAX;
struct DuplicateFolder {
  std::uint32_t parent;
  std::uint32_t nameAt;
  std::uint32_t nameLength;
};

struct DuplicateGroup {
  // Into the result's collected copies, in the order of the catalogs, then of their records.
  std::span<const DuplicateCopy *const> copies;
  // The bytes a user could free by keeping one copy.
  std::uint64_t freeable() const { return copies.front()->size * (copies.size() - 1); }
};

// What one catalog of the scope holds, and how much of it is on another catalog too.
// Under the content key, a file without a checksum counts as only here: nothing shows a copy.
struct CatalogCoverage {
  bool unreadable = false;
  // Under the content key, why the catalog was not compared (Czech): it has no checksums, or
  // they cannot be read. Empty: compared.
  std::string notCompared;
  std::uint64_t files = 0, bytes = 0;  // files of the scope (minimum size and pattern)
  std::uint64_t filesElsewhere = 0, bytesElsewhere = 0;
  std::uint64_t filesOnlyHere() const { return files - filesElsewhere; }
  std::uint64_t bytesOnlyHere() const { return bytes - bytesElsewhere; }
};

struct DuplicateResult {
  // The groups point into the collected copies: a result moves, and is never copied.
  DuplicateResult() = default;
  DuplicateResult(DuplicateResult &&) = default;
  DuplicateResult &operator=(DuplicateResult &&) = default;
  DuplicateResult(const DuplicateResult &) = delete;
  DuplicateResult &operator=(const DuplicateResult &) = delete;

  std::vector<DuplicateGroup> groups;                 // most freeable bytes first
  std::vector<CatalogCoverage> catalogs;              // one per searched catalog, in order
  std::vector<std::vector<DuplicateFolder>> folders;  // per catalog: the folders of its copies
  std::vector<std::string> folderNames;               // per catalog: their names, end to end
  std::vector<std::string> names;                     // per catalog: the copies' names, end to end
  std::vector<std::vector<DuplicateCopy>> collected;  // per catalog: the copies the groups hold
  std::vector<const DuplicateCopy *> groupCopies;     // the groups' copies, group after group
  std::uint64_t copies = 0;                           // copies in the groups
  std::uint64_t filesOnce = 0;                        // files of the scope whose key no other file has
  std::uint64_t freeableBytes = 0;
  bool stopped = false;  // a stop came first: groups of what was read
  DuplicateKey key = DuplicateKey::kNameSize;  // what the groups share

  // The copy's folder as a catalog path: "" or "A\B\" (bytes).
  std::string folderOf(const DuplicateCopy &copy) const;
  // The name as the catalog stores it.
  std::string_view nameOf(const DuplicateCopy &copy) const {
    return std::string_view(names[copy.catalog]).substr(copy.nameAt, copy.nameLength);
  }
  std::vector<std::size_t> unreadableCatalogs() const;
  std::vector<std::size_t> catalogsNotCompared() const;
  // With listOnlyHereOf: that catalog's files of the scope without a copy elsewhere, in its order.
  std::vector<const DuplicateCopy *> onlyHere;
  // The catalogs, those whose every file has a copy elsewhere first, then by the bytes found
  // only on them, fewest first.
  std::vector<std::size_t> safestToLoseFirst() const;
};

// How far a run has come: each catalog is read twice (counting, then collecting).
struct DuplicateProgress {
  std::atomic<std::size_t> readsDone{0};
  std::atomic<bool> stop{false};
  // Called on a worker thread after each read, when set; it must only pass the news on.
  std::function<void()> readDone;
};

// Groups the files of the catalogs NAME.cd of `catalogNames` (working directory) by `query`:
// a first pass counts 64-bit hashes of the keys, a second collects only the files whose key
// hash repeats, and the groups are formed by the keys themselves. Directories are never grouped.
// A catalog that cannot be read is marked and adds nothing; it never stops the run. Reads on
// worker threads (`workers` 0: one per core); the result is the same whatever the timing.
DuplicateResult findDuplicates(const std::vector<std::string> &catalogNames, const DuplicateQuery &query,
                               DuplicateProgress *progress = nullptr, unsigned workers = 0);

}  // namespace catalog
