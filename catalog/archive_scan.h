// The archives of a disc listed while it is scanned: the walk notes the files whose ending names
// an archive, worker threads list them while the walk goes on, and their members go into the
// catalog's side file of archive contents in the walk's order.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalog/archive_contents.h"
#include "catalog/catalog_files.h"
#include "platform/archive_listing.h"
#include "platform/tree_walk.h"

namespace platform {
class WorkerPool;
}  // namespace platform

namespace catalog {

struct ArchiveScanOptions {
  // The deepest listing asked for: None lists nothing, Directory the archives whose directory
  // costs nothing to read, Whole tars too.
  platform::ArchiveReading deepest = platform::ArchiveReading::Directory;
  std::uint64_t maxMembersPerArchive = 1'000'000;
  std::uint64_t maxSideFileBytes = std::uint64_t(1) << 30;
  unsigned threads = 4;  // listing beside the walk
};

struct ArchiveScanSummary {
  std::uint64_t archives = 0;         // listed, wholly or up to a cap
  std::uint64_t members = 0;
  std::uint64_t carried = 0;          // of those, kept from the version before without reading
  std::vector<std::string> unreadable;  // places on the disc ("SW/pack.zip")
  std::vector<std::string> capped;      // listed only up to the cap on members
  bool sideFileFull = false;            // the cap on the side file stopped the listing
};

// One archive's lines: its own and its members'.
struct ArchiveListingLines {
  ArchiveContentsLine head;
  std::vector<ArchiveContentsLine> members;
  std::uint64_t bytes = 0;  // about what they take in the side file
};

// The listings of a version's side file by the archive's place on the disc, for an update to
// carry over; `deepest` is the deepest kind of listing among them, so that an update lists as
// deep as the scan before it did. A side file that is missing or cannot be read holds none.
struct PreviousListings {
  std::unordered_map<std::string, ArchiveListingLines> byPath;
  platform::ArchiveReading deepest = platform::ArchiveReading::None;
};
PreviousListings readPreviousListings(const std::string &sideFile);

// Follows a walk beside the catalog's receiver and lists the archives it meets into a new side
// file `sideFile`, complete in its replacement (made under the catalog's lock, as the walk is),
// which addTo() hands to the new version of the catalog; where no archive was met, the new
// version has none. An archive of `previous` whose place, size and date are those the walk sees
// is not read again: its listing is carried over.
class ArchiveContentsFile : public platform::TreeReceiver {
 public:
  ArchiveContentsFile(std::string sideFile, const ArchiveScanOptions &options, PreviousListings previous = {});
  ~ArchiveContentsFile() override;

  void beginListing(std::string_view directory) override;
  void entry(const platform::DirEntry &entry) override;
  void endListing() override;

  // Once the walk is whole: waits for the listings still under way and writes them, unless
  // `cancelled` (asked while it waits) says to give up. Throws platform::IoError when the side
  // file cannot be written.
  ArchiveScanSummary finish(const std::function<bool()> &cancelled = {});
  // Whether the side file, once finished, differs from the version before: an archive was read
  // anew, or one of the version before is no longer listed.
  bool changedFromPrevious() const { return m_readAnew != 0 || !m_previous.byPath.empty(); }
  // Adds the side file, once finished, to the side files of the new version.
  void addTo(std::vector<NewSideFile> &sides);

 private:
  struct Pending;
  // Writes the listings done, in order, and waits for the first while too many are ahead; with
  // `giveUp`, waits for all, until it says to give up (then false).
  bool writeListed(const std::function<bool()> *giveUp);
  void write(ArchiveListingLines listing);

  std::string m_sideFile;
  ArchiveScanOptions m_options;
  PreviousListings m_previous;
  std::vector<std::string> m_directories;  // native paths of the open listings
  std::size_t m_rootLength = 0;
  std::deque<std::future<ArchiveListingLines>> m_listings;  // in the walk's order
  std::unique_ptr<Pending> m_pending;
  ArchiveScanSummary m_summary;
  std::uint64_t m_readAnew = 0;
  std::atomic<bool> m_stop{false};
  std::unique_ptr<platform::WorkerPool> m_pool;  // last: its tasks end before the rest goes
};

}  // namespace catalog
