// What changed between two versions of a catalog: entries added, removed, changed, moved, or
// with other attribute letters only, with counts and byte sums.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/tree_sink.h"
#include "platform/locale_formats.h"

namespace catalog {

enum class ChangeKind : std::uint8_t { kAdded, kRemoved, kChanged, kMoved, kAttributes };

// The report's name of a kind: added, removed, changed, moved, attributes.
std::string_view changeKindName(ChangeKind kind);
// Its Czech caption: "přidáno", "odebráno", "změněno", "přesunuto", "atributy".
std::string_view changeKindCaption(ChangeKind kind);

// One entry of one version as the report needs it.
struct DiffSide {
  std::string path;  // folders and name from the root, joined by "/", as stored (bytes)
  std::string size;  // a file's low 32 bits of size, unsigned ("4294967295"); empty for a directory
  std::string date;
  std::string attr;
  bool directory = false;
};

struct Change {
  ChangeKind kind;
  DiffSide before;  // empty for kAdded
  DiffSide after;   // empty for kRemoved
  // The path the change is listed under: the new one, or the old one for a removed entry.
  const std::string &path() const { return kind == ChangeKind::kRemoved ? before.path : after.path; }
};

// Counts of one kind, files and folders, and the bytes of its files (low 32 bits each, so a
// file of 4 GiB or more counts by its remainder). For kChanged, `bytes` is the old size and
// `newBytes` the new one.
struct KindTotals {
  std::uint64_t entries = 0;
  std::uint64_t bytes = 0;
  std::uint64_t newBytes = 0;
};

// Files, folders and bytes of one whole version.
struct CatalogTotals {
  std::uint64_t files = 0;
  std::uint64_t directories = 0;
  std::uint64_t bytes = 0;
};

struct CatalogDiff {
  std::vector<Change> changes;  // in the new catalog's order, then removed entries in the old's
  KindTotals totals[5];         // by ChangeKind
  CatalogTotals before;
  CatalogTotals after;
  // Files present in both whose dates differ by exactly one hour and nothing else; when they
  // are at least 10 and at least 90 % of the files present in both, they are not listed as
  // changed (a daylight-saving or time-zone shift): this count stands for them, and `shifted`
  // holds them, in the new catalog's order, for the forms that list every file. One of them whose
  // attribute letters changed too is also listed in `changes` as kAttributes.
  std::uint64_t hourShifted = 0;
  std::vector<Change> shifted;
  bool empty() const { return changes.empty() && hourShifted == 0; }
  const KindTotals &of(ChangeKind kind) const { return totals[static_cast<int>(kind)]; }
};

// One version of a catalog read whole as a stream (or built from a scan), in a compact form (its names in one arena,
// a few dozen bytes an entry beside them), to be compared with another.
class CatalogVersion {
 public:
  explicit CatalogVersion(const std::string &file);  // throws platform::IoError
  CatalogVersion(CatalogVersion &&) noexcept;
  CatalogVersion &operator=(CatalogVersion &&) noexcept;
  ~CatalogVersion();

  // Indexes the version by path, as the old side of a comparison needs it: the thread that
  // read it can do so before the comparison begins.
  void indexByPath();
  const CatalogTotals &totals() const;

  struct Data;
  Data &data() { return *m_data; }

 private:
  friend class VersionBuilder;
  explicit CatalogVersion(std::unique_ptr<Data> data);
  std::unique_ptr<Data> m_data;
};

// Builds one version from a tree as it comes: a catalog file read again, or a scan while it is
// written, so that an update compares without reading its new file back.
class VersionBuilder : public TreeSink {
 public:
  VersionBuilder();
  ~VersionBuilder() override;
  // Room for so many entries and bytes of names, so that a large tree is not moved as it grows.
  void reserve(std::size_t entries, std::size_t nameBytes);
  void entry(const TreeEntry &entry) override;
  void endListing() override;
  // The version built so far; the builder starts afresh.
  CatalogVersion take();

 private:
  std::unique_ptr<CatalogVersion::Data> m_data;
  std::vector<std::uint32_t> m_openDirectories;  // nodes whose listings are open, innermost last
};

// Compares two versions, as diffCatalogFiles does; a version takes part in one comparison only.
CatalogDiff diffCatalogVersions(CatalogVersion &before, CatalogVersion &after, const platform::DateParser &dates);

// Compares two catalog files read whole as streams (no limit on records). Dates that differ as
// texts are compared as times where both parse with `dates`. Throws platform::IoError when a
// file cannot be read.
CatalogDiff diffCatalogFiles(const std::string &oldFile, const std::string &newFile, const platform::DateParser &dates);
CatalogDiff diffCatalogFiles(const std::string &oldFile, const std::string &newFile);

// The share of files in both that must show the one-hour shift before it is told as one line,
// and the fewest files it must cover, so that a single real edit an hour later is a change.
inline constexpr int kHourShiftPercent = 90;
inline constexpr std::uint64_t kHourShiftMinimumFiles = 10;

}  // namespace catalog
