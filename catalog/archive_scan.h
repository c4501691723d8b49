// The archives of a disc listed while it is scanned: the walk notes the files whose ending names
// an archive, and their members go into the catalog's side file of archive contents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_files.h"
#include "platform/archive_listing.h"
#include "platform/tree_walk.h"

namespace catalog {

struct ArchiveScanOptions {
  // The deepest listing asked for: None lists nothing, Directory the archives whose directory
  // costs nothing to read, Whole tars too.
  platform::ArchiveReading deepest = platform::ArchiveReading::Directory;
  std::uint64_t maxMembersPerArchive = 1'000'000;
  std::uint64_t maxSideFileBytes = std::uint64_t(1) << 30;
};

struct ArchiveScanSummary {
  std::uint64_t archives = 0;         // listed, wholly or up to a cap
  std::uint64_t members = 0;
  std::vector<std::string> unreadable;  // places on the disc ("SW/pack.zip")
  std::vector<std::string> capped;      // listed only up to the cap on members
  bool sideFileFull = false;            // the cap on the side file stopped the listing
};

// Follows a walk beside the catalog's receiver and notes the archives to list.
class ArchiveCollector : public platform::TreeReceiver {
 public:
  struct Archive {
    std::string nativePath;  // to open
    std::string discPath;    // its place on the disc, "/" between the steps
  };

  explicit ArchiveCollector(const ArchiveScanOptions &options);
  void beginListing(std::string_view directory) override;
  void entry(const platform::DirEntry &entry) override;
  void endListing() override;

  const std::vector<Archive> &archives() const { return m_archives; }

 private:
  const ArchiveScanOptions &m_options;
  std::vector<std::string> m_directories;  // native paths of the open listings
  std::size_t m_rootLength = 0;
  std::vector<Archive> m_archives;
};

// Lists the archives into a new side file `sideFile`, complete in its replacement, which addTo()
// hands to the new version of the catalog; where none was noted, the new version has none.
class ArchiveContentsFile {
 public:
  explicit ArchiveContentsFile(std::string sideFile);
  ~ArchiveContentsFile();
  // Throws platform::IoError when the side file cannot be written.
  ArchiveScanSummary list(const std::vector<ArchiveCollector::Archive> &archives, const ArchiveScanOptions &options);
  // Adds the side file, once listed, to the side files of the new version.
  void addTo(std::vector<NewSideFile> &sides);

 private:
  struct Pending;
  std::string m_sideFile;
  std::unique_ptr<Pending> m_pending;
};

}  // namespace catalog
