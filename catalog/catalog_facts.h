// What a user asks of one catalog as a whole: how much it holds, its largest files, its picture
// groups and its dates. The command line's "info" and the main window's properties show it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/tree_sink.h"
#include "platform/locale_formats.h"

namespace catalog {

class ContentIndex;

// A size line as a number: the low 32 bits of the entry's size, which the catalog writes as a
// signed number (so 3 GiB reads -1073741824). Nothing when the line is no decimal number in
// the signed or unsigned 32-bit range.
std::optional<std::uint32_t> sizeOfLine(std::string_view sizeLine);

struct LargeFile {
  std::string path;  // the catalog path of its listing: "" or "A\B\" (bytes)
  std::string name;  // as stored (bytes)
  std::uint64_t size = 0;
  std::string date;  // the date text as stored
};

// The files of one picture group (or of none: "other").
struct GroupFacts {
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;  // sum of the low 32 bits of each size
};

struct DatedEntry {
  std::time_t time = 0;
  std::string date;  // as stored
};

struct CatalogFacts {
  std::string description, owner;
  std::uint64_t files = 0;
  std::uint64_t directories = 0;
  // The sum of the files' sizes: the full size where the checksums beside the catalog hold it,
  // else the size line read as unsigned 32-bit.
  std::uint64_t totalBytes = 0;
  std::uint64_t unreadableSizes = 0;  // files whose size line is no number (counted as 0)
  // Files whose full size no side file holds. A catalog keeps the low 32 bits of a size only,
  // so sizes of 4 GiB and more cannot be told for them: shown once, when there are any.
  std::uint64_t filesWithoutFullSize = 0;
  std::vector<LargeFile> largest;  // at most kLargestKept, largest first; equal sizes in file order
  // By pictureGroups() order, then the files of no group.
  std::array<GroupFacts, 8> groups{};
  std::optional<DatedEntry> oldest, newest;  // over files and directories
  std::uint64_t undatedEntries = 0;          // entries whose date text cannot be read
  bool complete = true;                      // false when the data ended inside a listing (a damaged or cut file)
};

inline constexpr std::size_t kLargestKept = 20;
inline constexpr std::size_t kOtherGroup = 7;  // index into CatalogFacts::groups

// Gathers the facts of a tree as it comes, from a catalog file or a scan. `complete` stays true:
// whether the tree was whole is its source's to tell.
class FactsCollector : public TreeSink {
 public:
  explicit FactsCollector(const platform::DateParser &dates);
  void begin(const TreeHeader &header) override;
  void entry(const TreeEntry &entry) override;
  void endListing() override;
  CatalogFacts take() { return std::move(m_facts); }
  // The full sizes of the files, from the checksums beside a catalog read again.
  void useFullSizes(ContentIndex *sizes) { m_sizes = sizes; }

 private:
  const platform::DateParser &m_dates;
  ContentIndex *m_sizes = nullptr;
  CatalogFacts m_facts;
};

// Reads the whole catalog file as a stream (no record table, no capacity limit). Dates are read
// with `dates`; without it, with the user's formats. Throws platform::IoError.
CatalogFacts describeCatalog(const std::string &fileName);
CatalogFacts describeCatalog(const std::string &fileName, const platform::DateParser &dates);

}  // namespace catalog
